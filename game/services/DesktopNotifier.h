#pragma once
// Shows a notification on a desktop that has a notification daemon, by running notify-send
// when it is on PATH. The texts travel as separate arguments of the program (never through
// a shell), and without the program nothing happens. Finished children are reaped on later
// calls, so none is left behind as a zombie for long.
#include <string>
#include <vector>

#include <sys/types.h>

namespace hv {

class DesktopNotifier {
public:
    DesktopNotifier();
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    bool available() const { return !program_.empty(); }
    void Show(const std::string& title, const std::string& body);
    // Collects children that have finished.
    void Reap();

    // The first executable `name` on PATH, or empty.
    static std::string FindOnPath(const std::string& name);

private:
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace hv
