// The smallest SDL program there is, built and linked as the game binary is (C++, SDL2
// as a shared library, the C++ runtime linked in): the floor that a start of `hearthvale`
// is measured against.
#include <SDL.h>

int main(int, char**) {
    SDL_version v;
    SDL_GetVersion(&v);
    return v.major == 2 ? 0 : 1;
}
