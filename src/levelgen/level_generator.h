#pragma once
// Layouts for the levels after the authored ones. From a level number it composes a course in the
// level-file form (docs/levels.md): gate choices, trap rows, recruits, guard groups, pre-dug yards,
// water, arrow alleys and sliding gates, a boss on every third level, the castle and the stairs (now
// and then a tower beside them), and scenery. The same number always gives the same file, byte for
// byte, on every machine: the layout comes from the generator's own integer random source, and every
// number written is rounded to hundredths.
//
// Difficulty follows the level number: more and faster traps, gate rows whose middle takes soldiers
// and whose better gate hides behind a trap, stronger guards. The crowd a player who takes the good
// gates can have is worked out from the layout's own gates and recruits, and the boss's health is
// set from it; the crowd of a straight channel up the middle is worked out too, and from level
// kMiddleTakesFrom on the middle of the first gate row takes more than the whole starting crowd.
//
//   GeneratedLevel level = LevelGenerator::Generate(13, {});
//   WriteFile(dir / level.fileName, level.text);
#include <string>

struct LevelGeneratorSettings
{
    int crowdCap = 600; // the largest peak crowd a layout is built for (config: generatedCrowdCap)
    int enemyLooks = 6; // enemy appearances the game has; the layout picks one
};

struct GeneratedLevel
{
    int number = 0;
    std::string name; // "13-generated": the file name without ".json"
    std::string text; // the level file
    // What the layout was built for, from its own gates and recruits.
    int startCrowd = 0;
    int goodPeak = 0;     // the largest crowd along the good gates, by their arithmetic
    int playPeak = 0;     // what play makes of it: the peak the layout aims at, at most the cap
    int goodAtBoss = 0;   // the crowd of the good gates when it reaches the boss (0: no boss)
    int straightPeak = 0; // the largest crowd of a straight channel up the middle, at best
    int bossHealth = 0;   // 0: no boss
};

class LevelGenerator
{
public:
    // Bumped whenever the same number would give a different layout.
    static constexpr int kVersion = 1;
    static constexpr int kMinNumber = 1;
    static constexpr int kMaxNumber = 1000000; // the last saved level index is 999999
    // From this level on the middle of the first gate row takes the whole starting crowd.
    static constexpr int kMiddleTakesFrom = 25;

    // `number` is the level as the player counts it (1 is the first); it is clamped to
    // [kMinNumber, kMaxNumber].
    static GeneratedLevel Generate(int number, const LevelGeneratorSettings& settings);

    // The peak crowd the layout of `number` aims at: about 100 at level 20, 300 at 40, then on up
    // to `crowdCap`.
    static int TargetPeak(int number, int crowdCap);
    // "013-generated" with `digits` digits at least.
    static std::string Name(int number, int digits = 2);
};
