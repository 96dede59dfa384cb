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

void Usage(std::ostream& out) {
    out << "usage: hearthvale [play] [--content DIR] [--save DIR] [--seed N] [--size WxH] [--script FILE]\n"
           "       hearthvale drive [--content DIR] [--save DIR] [--seed N] [--out DIR] SCRIPT|-\n"
           "       hearthvale validate-content [DIR]\n"
           "       hearthvale notifications [--save DIR]\n"
           "       hearthvale soak [--seed N] [--actions N] [--content DIR] [--save DIR] [--progress N]\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string command = "play";
    if (!args.empty() && args[0].rfind("--", 0) != 0) {
        command = args[0];
        args.erase(args.begin());
    }
    if (command == "drive") return hv::RunDriveCommand(args, std::cin, std::cout, std::cerr);
    if (command == "play") {
        hv::DesktopRun run = hv::RunDesktop(args, std::cout, std::cerr);
        if (!run.noDisplay) return run.status;
        std::cerr << "hearthvale: no display, so no window; playing the headless demo instead\n";
        return hv::RunDemo(run.demoArgs, std::cout, std::cerr);
    }
    if (command == "soak") return hv::RunSoakCommand(args, std::cout, std::cerr);
    if (command == "notifications") return hv::RunNotificationsCommand(args, std::cout, std::cerr);
    if (command == "validate-content") return hv::RunValidateContent(args, std::cout, std::cerr);
    if (command == "help" || command == "--help") {
        Usage(std::cout);
        return 0;
    }
    std::cerr << "hearthvale: unknown command '" << command << "'\n";
    Usage(std::cerr);
    return 2;
}
