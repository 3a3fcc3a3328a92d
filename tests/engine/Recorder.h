/*
 * Test helper that turns lifecycle callbacks into text, so that the call order across several
 * behaviours can be compared with one list of strings.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"

// Writes "tag:Step" for each step the world calls into a shared journal.
class Recorder : public engine::Behaviour {
 public:
  Recorder(std::vector<std::string>& journal, std::string tag)
      : journal_(journal), tag_(std::move(tag)) {}

  void Note(const std::string& step) { journal_.push_back(tag_ + ":" + step); }

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }

  // Held by reference: the journal must outlive the recorder, whose OnDestroy still appends to it.
  std::vector<std::string>& journal_;
  std::string tag_;
};
