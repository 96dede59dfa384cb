/*
 * Finds notify-send once at construction and starts it as a child process for each notification.
 * Show never waits for the child: it records the pid, and Reap, run at the next Show and in the
 * destructor, collects those that have ended.
 */
#include "game/services/DesktopNotifier.h"

#include <algorithm>
#include <cstdlib>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hv {

DesktopNotifier::DesktopNotifier() : program_(FindOnPath("notify-send")) {}

DesktopNotifier::~DesktopNotifier() { Reap(); }

std::string DesktopNotifier::FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string all = path;
    std::size_t start = 0;
    // For "/usr/bin:/bin" (13 characters) start goes 0, 9, 14, and 14 ends the loop.
    while (start <= all.size()) {
        std::size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        std::string dir = all.substr(start, end - start);
        // An empty or relative entry would run whatever sits in the current folder.
        if (!dir.empty() && dir[0] == '/') {
            std::string candidate = dir + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

void DesktopNotifier::Show(const std::string& title, const std::string& body) {
    Reap();
    if (program_.empty()) return;
    // The "--" ends the options, so a title that begins with a dash is still taken as text.
    std::vector<std::string> args = {program_, "--app-name=Hearthvale", "--", title, body};
    std::vector<char*> argv;
    // The pointers refer into `args`, which must not change from here on. The array is built
    // before the fork because allocating memory in the child is not async-signal-safe.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        if (devnull >= 0) {
            ::dup2(devnull, STDIN_FILENO);
            ::dup2(devnull, STDOUT_FILENO);
            ::dup2(devnull, STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (devnull >= 0) ::close(devnull);
    if (pid > 0) children_.push_back(pid);
}

void DesktopNotifier::Reap() {
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](pid_t pid) {
                                       int status = 0;
                                       pid_t r = ::waitpid(pid, &status, WNOHANG);
                                       // Zero means the child is still running and stays listed;
                                       // an error means there is nothing left to wait for.
                                       return r == pid || r < 0;
                                   }),
                    children_.end());
}

}  // namespace hv
