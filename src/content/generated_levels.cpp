/*
 * Turns a level number into a Level template and keeps recent results in a small cache. A miss
 * runs the generator, puts its text through the ordinary level reader, builds the level into a
 * scene owned by the cache entry and then evicts; a hit only renews the entry's use count.
 * Eviction destroys that scene along with the entry, so a template should not be counted on once
 * newer levels have pushed it out.
 */
#include "content/generated_levels.h"

#include "content/character_library.h"
#include "content/level_loader.h"
#include "engine/core/log.h"
#include "engine/services/services.h"
#include "flow/game_config.h"

GeneratedLevels& GeneratedLevels::Shared()
{
    static GeneratedLevels shared;
    return shared;
}

LevelGeneratorSettings GeneratedLevels::Settings()
{
    LevelGeneratorSettings settings;
    settings.crowdCap = GameConfig::Shared().generatedCrowdCap;
    // The floor of 1 keeps the generator from being given zero looks when the library holds no
    // enemies.
    settings.enemyLooks = std::max(1, CharacterLibrary::Shared().enemyCount());
    return settings;
}

LevelReadResult GeneratedLevels::Check(const GeneratedLevel& level, const Prefabs& prefabs,
                                       int enemyCharacters)
{
    return LevelFormat::ReadText(level.text, level.name + ".json", prefabs, enemyCharacters);
}

engine::Ref<Level> GeneratedLevels::Layout(int number)
{
    auto found = built_.find(number);
    if (found != built_.end()) {
        found->second.used = ++uses_;
        return found->second.level;
    }
    const GeneratedLevel generated = LevelGenerator::Generate(number, Settings());
    Prefabs& prefabs = Prefabs::Shared();
    LevelReadResult read = Check(generated, prefabs, CharacterLibrary::Shared().enemyCount());
    Entry entry;
    entry.used = ++uses_;
    entry.templates = std::make_unique<engine::Scene>(engine::Scene::Kind::Templates);
    if (read.ok()) {
        entry.level = &LevelLoader::Build(*read.level, prefabs, *entry.templates);
        engine::Log::Info(kLogChannel,
                          "level " + std::to_string(number) + " generated: " +
                              std::to_string(generated.goodPeak) + " soldiers through the good gates" +
                              (generated.bossHealth > 0 ? ", boss " + std::to_string(generated.bossHealth)
                                                        : std::string()));
    } else {
        // A refusal is remembered too, so it is logged once and not regenerated on every attempt.
        engine::Log::Error(kLogChannel, read.error + "; the generated layout is refused");
    }
    // Taken before the move below, after which `entry` is no longer to be read.
    engine::Ref<Level> level = entry.level;
    built_[number] = std::move(entry);
    // Let go of the layouts least recently asked for.
    while (built_.size() > kKept) {
        // The entry just added has the highest count, so it survives. Asked for levels 5, 6, 5 and
        // then 7, the counts are 3 for level 5, 2 for level 6 and 4 for level 7, and level 6 goes.
        auto oldest = built_.begin();
        for (auto it = built_.begin(); it != built_.end(); ++it)
            if (it->second.used < oldest->second.used) oldest = it;
        built_.erase(oldest);
    }
    return level;
}
