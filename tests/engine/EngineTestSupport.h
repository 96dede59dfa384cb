#pragma once
// A fresh engine with a fake clock and an in-memory store, and a component that records
// its call-ins, shared by the engine tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace hv::test {

struct TestEngine {
    Engine engine{std::make_unique<FakeClock>(), nullptr};
    Scene& scene() { return engine.scene(); }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
    }
};

// Appends "<tag>:<call-in>" to a shared journal.
class Recorder : public ComponentOf<Recorder> {
public:
    Recorder() = default;
    Recorder(std::vector<std::string>* j, std::string t) : journal(j), tag(std::move(t)) {}
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    void Note(const char* what) {
        if (journal) journal->push_back(tag + ":" + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
};

}  // namespace hv::test
