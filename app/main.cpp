// The one game binary: `play` (the default), `drive` and the content tools.
#include <iostream>
#include <string>
#include <vector>

#include "app/desktop/DesktopApp.h"
#include "app/driver/DriveCommand.h"
#include "app/tools/NotificationsCommand.h"
#include "app/tools/SoakCommand.h"
#include "app/tools/ValidateContentCommand.h"

namespace {

// A window was asked for and no display could give one.
constexpr int kNoDisplay = 3;

// The stream is a parameter because asked-for help goes to standard output, while the usage after
// an error goes to standard error.
void Usage(std::ostream& out) {
    out << "usage: hearthvale [play] [--content DIR] [--assets DIR] [--save DIR] [--seed N] [--size WxH] [--script "
           "FILE]\n"
           "       hearthvale drive [--content DIR] [--assets DIR] [--save DIR] [--seed N] [--out DIR] SCRIPT|-\n"
           "       hearthvale validate-content [DIR | --content DIR] [--assets DIR]\n"
           "       hearthvale notifications [--save DIR]\n"
           "       hearthvale soak [--seed N] [--actions N] [--content DIR] [--save DIR] [--progress N]\n"
           "       hearthvale --help\n";
}

bool IsHelpOption(const std::string& s) { return s == "--help" || s == "-h"; }

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string command = "play";
    if (!args.empty() && args[0].rfind("-", 0) != 0) {
        command = args[0];
        args.erase(args.begin());
    }
    if (command == "help" || IsHelpOption(command) || (!args.empty() && IsHelpOption(args[0]))) {
        if (command == "drive")
            hv::PrintDriveUsage(std::cout);
        else
            Usage(std::cout);
        return 0;
    }
    if (command == "drive") return hv::RunDriveCommand(args, std::cin, std::cout, std::cerr, /*processEnds=*/true);
    if (command == "play") {
        hv::DesktopRun run = hv::RunDesktop(args, std::cout, std::cerr);
        if (!run.noDisplay) return run.status;
        // Nothing has run: playing on anyway (headless, on some clock) would move the
        // player's energy and timers in a game nobody sees.
        std::cerr << "hearthvale: there is no display to open the game's window on, so nothing was played.\n"
                     "To play without a window, write the moves into a script and run\n"
                     "  hearthvale drive SCRIPT      (or '-' to read it from standard input)\n"
                     "which plays on a fresh save of its own unless --save is given.\n";
        Usage(std::cerr);
        return kNoDisplay;
    }
    if (command == "soak") return hv::RunSoakCommand(args, std::cout, std::cerr);
    if (command == "notifications") return hv::RunNotificationsCommand(args, std::cout, std::cerr);
    if (command == "validate-content") return hv::RunValidateContent(args, std::cout, std::cerr);
    std::cerr << "hearthvale: unknown command '" << command << "'\n";
    Usage(std::cerr);
    return 2;
}
