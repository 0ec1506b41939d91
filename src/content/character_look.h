#pragma once
// What makes one character model look like itself: colours, what it wears on its head, what it
// carries, its build. The builders turn a look into meshes on the shared rig; the tables of the
// game's soldiers and enemies are in CharacterLooks.
#include <glm/glm.hpp>
#include <string>

enum class Headgear
{
    None,
    KettleHelmet, // round steel helmet with a brim
    PlumedHelm,   // closed knight's helm with a plume
    Hood,         // cloth hood over the head
    CrestedHelm,  // legionary helmet with a transverse crest
    Turban,
    FeatherHat, // wide brim, a long feather
    Headband,
    GreatHelm, // big square helm with a visor slit
    Busby,     // tall fur hat
    HornedHelm,
    SpikedHelm,
    Bandana,
    Kabuto, // samurai helmet with a crest
    PointedHat,
    Crown,
    Tiara,
};

enum class Hair
{
    None,
    Short,
    Long,     // falls down the back
    Ponytail, // tied high at the back
    Wild,     // a shaggy mop
};

enum class Shield
{
    None,
    Round,
    Kite,
    Tower, // tall rectangular
};

enum class Weapon
{
    Sword,
    Club,
    Axe,
    Spear,
    Hammer,
    Dagger,
    Staff,
    Katana,
};

struct CharacterLook
{
    std::string name;
    glm::vec3 skin{0.96f, 0.76f, 0.60f};
    glm::vec3 tunic{0.2f, 0.4f, 0.8f}; // torso and sleeves
    glm::vec3 trousers{0.25f, 0.22f, 0.2f};
    glm::vec3 boots{0.3f, 0.2f, 0.12f};
    glm::vec3 gloves{-1.0f}; // negative: bare hands in skin colour
    glm::vec3 belt{0.35f, 0.22f, 0.1f};
    bool hasBelt = true;
    glm::vec3 trim{-1.0f}; // negative: no chest emblem

    Headgear headgear = Headgear::None;
    glm::vec3 headgearColor{0.7f, 0.72f, 0.75f};
    glm::vec3 crestColor{0.85f, 0.15f, 0.12f}; // plumes, crests, feathers, horns, jewels

    Hair hair = Hair::Short;
    glm::vec3 hairColor{0.3f, 0.18f, 0.1f};
    bool beard = false;
    bool pointedEars = false;
    glm::vec3 eyeColor{0.08f, 0.07f, 0.1f};

    Shield shield = Shield::None;
    glm::vec3 shieldColor{0.6f, 0.4f, 0.2f};
    glm::vec3 emblemColor{0.95f, 0.85f, 0.3f};

    bool cape = false;
    glm::vec3 capeColor{0.8f, 0.1f, 0.1f};
    bool skirt = false; // a skirt or robe over the hips
    bool shoulderPads = false;
    glm::vec3 padColor{0.7f, 0.72f, 0.75f};

    Weapon weapon = Weapon::Sword;
    bool weaponShown = false; // soldiers keep theirs hidden until the power-up
    glm::vec3 weaponColor{0.82f, 0.85f, 0.9f};
    glm::vec3 handleColor{0.4f, 0.25f, 0.12f};

    float size = 1.0f; // uniform scale of the whole figure
    float bulk = 1.0f; // width of shoulders, hips and limbs
    bool female = false;
};
