#pragma once
// The character showcase: a stand-alone scene for looking at the soldier models. One button steps
// through the characters one at a time, then shows them all on a staggered grid; another steps
// through the animations; a third starts and stops the slowly turning camera. F1 saves a screenshot.
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

#include <string>
#include <vector>

// Animator states the showcase cycles through, in order: every state of the characters' animator.
const std::vector<std::string>& ShowcaseAnimations();

// Builds the scene around `characters`: templates (outside the live scene) in showing order, each
// with an Animator whose controller has the ShowcaseAnimations() states.
void BuildShowcaseScene(engine::Scene& scene, const std::vector<engine::GameObject*>& characters);

// The game's nine soldier characters in shop order, with their own animator, scaled up to the
// showcase's size. Built once, kept for the whole run.
const std::vector<engine::GameObject*>& ShowcaseCharacters();
