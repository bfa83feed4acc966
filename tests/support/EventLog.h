/*
 * Turns physics callbacks into plain strings that a test can compare. The hooks share one
 * formatter, which appends to a public list, so entries keep the order in which the callbacks
 * arrived.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/components/Collider.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace cw::physicstest {

// Writes every physics callback its object hears as "<hook> <other object> <other tag>".
class EventLog : public Component {
 public:
  std::vector<std::string> events;

  void OnTriggerEnter(Collider& other) override { Note("enter", *other.gameObject()); }
  void OnTriggerExit(Collider& other) override { Note("exit", *other.gameObject()); }
  void OnCollisionEnter(Collision& c) override { Note("hit", *c.gameObject); }

  static void Reflect(TypeBuilder<EventLog>&) {}

 private:
  void Note(const char* hook, const GameObject& other) {
    // An object "Coin" tagged "Pickup" entering a trigger gives "enter Coin Pickup"; an empty tag
    // leaves a trailing space.
    events.push_back(std::string(hook) + " " + other.name() + " " + other.tag());
  }
};

}  // namespace cw::physicstest
