#pragma once
// Built-in values of the three remotely tunable settings, used until a fetch succeeds.
namespace hv {

struct RemoteDefaults {
    int AdDelay = 5;                  // least seconds between two interstitials
    int FirstAdLvl = 8;               // first main task number (1-based) that may show one
    int FreeThrowerChargeValue = 15;  // free thrower refills per installation
};

}  // namespace hv
