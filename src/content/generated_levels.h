#pragma once
// The layouts after the authored ones, as the level manager plays them: the generator's file for a
// level number is read and checked like any level file, then built as a Level template. A layout is
// built once and kept while the level is played (every attempt reloads the scene and asks again);
// older ones are let go so an endless run does not pile them up.
//
//   levelManager.layoutAfterLast = [](int number) { return GeneratedLevels::Shared().Layout(number); };
#include "content/level_format.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "flow/level.h"
#include "levelgen/level_generator.h"

#include <map>
#include <memory>

class GeneratedLevels
{
public:
    static constexpr engine::LogChannel kLogChannel = engine::LogChannel::Levels;
    static constexpr size_t kKept = 2; // layouts kept built: the level played and the next one

    static GeneratedLevels& Shared();

    // The generator's settings in this game: the crowd cap of the config, the enemy looks there are.
    static LevelGeneratorSettings Settings();

    // Reads and checks a generated file as the loader reads a level file.
    static LevelReadResult Check(const GeneratedLevel& level, const Prefabs& prefabs, int enemyCharacters);

    // The template of level `number` (as the player counts it); empty when its layout was refused,
    // which is logged once.
    engine::Ref<Level> Layout(int number);

private:
    struct Entry
    {
        std::unique_ptr<engine::Scene> templates;
        engine::Ref<Level> level;
        long used = 0;
    };
    std::map<int, Entry> built_;
    long uses_ = 0;
};
