#pragma once
// The colours the course's props share (traps, gates, castle, character gear), so a steel blade, a
// dark outline or a warning stripe is the same paint wherever it stands.
#include <glm/glm.hpp>

namespace PropPalette {

inline constexpr glm::vec4 kDark{0.18f, 0.18f, 0.20f, 1.0f};
inline constexpr glm::vec4 kSteel{0.74f, 0.76f, 0.80f, 1.0f};
inline constexpr glm::vec4 kWood{0.55f, 0.36f, 0.20f, 1.0f};
// Warning paint: stripes on posts, bands on maces and hammers, saw rings.
inline constexpr glm::vec4 kWarningRed{0.86f, 0.12f, 0.10f, 1.0f};

} // namespace PropPalette
