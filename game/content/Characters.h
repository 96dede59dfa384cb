#pragma once
// The cast: for every CharacterName value, the name shown on a chat card and the portrait
// of each expression. The list is indexed by the enumeration value, so an entry's place
// in the list is what makes it that character.
#include <string>
#include <vector>

namespace hv {

struct CharacterDataScriptable {
    std::string CharacterName;                   // shown as the speaker's name
    std::vector<std::string> ExpressionSprites;  // picture names by ExpressionName; 0 is the order-card portrait
};

struct AllCharacterDataScriptable {
    std::vector<CharacterDataScriptable> characterdatascriptable;
};

struct GameRequiredData {
    AllCharacterDataScriptable AllCharacters;
};

}  // namespace hv
