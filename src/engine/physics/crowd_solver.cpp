#include "engine/physics/crowd_solver.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Pairs this far apart (surface to surface) are solved too, so two units closing in fast stop where
// they meet instead of a step later inside each other.
constexpr float kMargin = 0.05f;
// Relaxation passes: with the walls' normals in the same passes, a pushing row hands its push on
// this many rows deep in one step; the position passes mop up what is left.
constexpr int kVelocityPasses = 4;
constexpr int kPositionPasses = 2;
// Share of an overlap removed per position pass, the overlap left alone (so resting neighbours do not
// jitter), and the most one pair or one unit is moved in a step: enough to part units born on one
// spot within a few tenths of a second, little enough that the walls catch what they push.
constexpr float kPositionShare = 0.3f;
constexpr float kSlop = 0.005f;
constexpr float kMaxPairPush = 0.05f;
constexpr float kMaxShift = 0.1f;
// Slower than this, and moved less than kStillShift, counts as standing still.
constexpr float kStillSpeed = 0.05f;
constexpr float kStillShift = 0.001f;
constexpr uint32_t kMaxLevels = 8;
constexpr uint32_t kUnreached = ~0u;
// Share of the last step's impulse a pair starts from.
constexpr float kWarmStart = 0.85f;
// Fastest a push moves a unit across the push, as a share of how fast it moves it along the push.
constexpr float kMaxSlide = 1.0f;

// A direction for two units on the very same spot that does not depend on anything but their order.
glm::vec2 SpreadDirection(uint32_t a, uint32_t b)
{
    uint32_t h = a * 2654435761u ^ (b + 0x9E3779B9u) * 2246822519u;
    float angle = static_cast<float>(h >> 8) * (6.2831853f / 16777216.0f);
    return {std::cos(angle), std::sin(angle)};
}

// `v` less what would go into a wall the unit leans on; twice round, for a unit in a corner.
glm::vec2 Unwalled(const CrowdSolver::Unit& u, glm::vec2 v)
{
    for (int round = 0; round < 2 && u.wallCount > 0; ++round)
        for (int k = 0; k < u.wallCount; ++k) {
            float into = glm::dot(v, u.walls[k]);
            if (into < 0.0f) v -= u.walls[k] * into;
        }
    return v;
}

// How a unit's velocity changes per unit of impulse along `push`. A unit with its back to a wall
// does not give, so the push goes back to whoever pushes: the wall is infinitely heavy within the
// same pass, not a correction applied after it. What the wall leaves of the give may slide along it
// but not faster than the unit gives way along the push: a push running nearly head-on into the wall
// leaves a sliver of give along the push and a whole unit of it along the wall, so stopping the push
// would send the unit along the wall many times faster than the push closed in (a frozen axis does
// the same), and neighbours in a corner hand such speeds round until one is shot down the course.
glm::vec2 Mobility(const CrowdSolver::Unit& u, glm::vec2 push)
{
    const glm::vec2 give = Unwalled(u, u.inverseMass * push);
    const float along = glm::dot(push, give);
    if (!(along > 0.0f)) return glm::vec2(0.0f);
    glm::vec2 slide = give - push * along;
    const float length = glm::length(slide);
    if (length > kMaxSlide * along) slide *= kMaxSlide * along / length;
    return push * along + slide;
}

int32_t CellOf(float coordinate, float cell)
{
    float c = std::floor(coordinate / cell);
    // Far-off or broken coordinates share the outermost cells rather than overflow.
    return static_cast<int32_t>(std::clamp(c, -1.0e9f, 1.0e9f));
}

} // namespace

uint32_t CrowdSolver::Bucket(const Grid& grid, int32_t x, int32_t z) const
{
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
    h ^= h >> 15;
    return h & grid.mask;
}

void CrowdSolver::Solve(std::vector<Unit>& units, float dt)
{
    contacts_.clear();
    const size_t n = units.size();
    asleep_.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        Unit& u = units[i];
        u.shift = glm::vec2(0.0f);
        // What a wall stopped in the last step stays stopped.
        if (u.inverseMass != glm::vec2(0.0f)) u.velocity = Unwalled(u, u.velocity);
        // Code that sets a speed wakes the unit.
        if (glm::dot(u.velocity, u.velocity) > kStillSpeed * kStillSpeed) u.stillSteps = 0;
        asleep_[i] = u.stillSteps >= kSleepSteps;
    }
    if (n == 0 || !(dt > 0.0f)) return;
    BuildGrids(units);
    FindContacts(units);
    OrderFromSupports(units);
    // The velocity passes touch two units' velocities per contact in the contacts' order, which jumps
    // about the crowd: packed on their own they stay in the nearest cache.
    velocities_.resize(n);
    for (size_t i = 0; i < n; ++i) velocities_[i] = units[i].velocity;
    WarmStart(units);
    SolveVelocities(dt);
    for (size_t i = 0; i < n; ++i) units[i].velocity = velocities_[i];
    Remember(units);
    SolvePositions(units);
    for (Unit& u : units) {
        bool still = glm::dot(u.velocity, u.velocity) <= kStillSpeed * kStillSpeed &&
                     glm::dot(u.shift, u.shift) <= kStillShift * kStillShift;
        u.stillSteps = still ? std::min(u.stillSteps + 1, kSleepSteps) : 0;
    }
}

void CrowdSolver::BuildGrids(const std::vector<Unit>& units)
{
    const size_t n = units.size();
    float smallest = 1e30f;
    for (const Unit& u : units) smallest = std::min(smallest, std::max(u.radius, 1e-3f));

    // Size classes double in radius: a unit of class L is at most 2^L times the smallest.
    grids_.clear();
    slots_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        uint32_t level = 0;
        float limit = smallest * 1.0001f;
        while (units[i].radius > limit && level + 1 < kMaxLevels) {
            limit *= 2.0f;
            ++level;
        }
        slots_[i].level = level;
        if (grids_.size() <= level) grids_.resize(level + 1);
        grids_[level].maxRadius = std::max(grids_[level].maxRadius, units[i].radius);
    }
    for (uint32_t level = 0; level < grids_.size(); ++level) {
        Grid& g = grids_[level];
        g.cell = 2.0f * g.maxRadius + kMargin;
        size_t count = 0;
        for (size_t i = 0; i < n; ++i) count += slots_[i].level == level;
        uint32_t buckets = 16;
        while (buckets < 2 * count) buckets *= 2;
        g.mask = buckets - 1;
        // Counting sort: units keep their order within a bucket, so the result depends on nothing
        // but the units.
        counts_.assign(buckets + 1, 0);
        for (size_t i = 0; i < n; ++i) {
            if (slots_[i].level != level) continue;
            slots_[i].x = CellOf(units[i].position.x, g.cell);
            slots_[i].z = CellOf(units[i].position.z, g.cell);
            ++counts_[Bucket(g, slots_[i].x, slots_[i].z) + 1];
        }
        for (uint32_t b = 0; b < buckets; ++b) counts_[b + 1] += counts_[b];
        g.start = counts_;
        g.order.resize(count);
        for (size_t i = 0; i < n; ++i) {
            if (slots_[i].level != level) continue;
            g.order[counts_[Bucket(g, slots_[i].x, slots_[i].z)]++] = static_cast<uint32_t>(i);
        }
    }
}

void CrowdSolver::TestCell(const std::vector<Unit>& units, uint32_t i, uint32_t level, int32_t x, int32_t z,
                           bool onlyLater)
{
    const Grid& g = grids_[level];
    uint32_t b = Bucket(g, x, z);
    for (uint32_t k = g.start[b]; k < g.start[b + 1]; ++k) {
        uint32_t j = g.order[k];
        const Slot& s = slots_[j];
        // Other cells share the bucket now and then.
        if (s.x != x || s.z != z || s.level != level) continue;
        if (onlyLater && j <= i) continue;
        TryPair(units, i, j);
    }
}

void CrowdSolver::FindContacts(const std::vector<Unit>& units)
{
    const auto n = static_cast<uint32_t>(units.size());
    for (uint32_t i = 0; i < n; ++i) {
        const Slot& s = slots_[i];
        // Its own class: its cell and the four neighbours ahead, so each pair is met once.
        TestCell(units, i, s.level, s.x, s.z, true);
        TestCell(units, i, s.level, s.x + 1, s.z, false);
        TestCell(units, i, s.level, s.x - 1, s.z + 1, false);
        TestCell(units, i, s.level, s.x, s.z + 1, false);
        TestCell(units, i, s.level, s.x + 1, s.z + 1, false);
        // Smaller classes: every cell its reach covers (the larger unit asks, so again once).
        const Unit& u = units[i];
        for (uint32_t level = 0; level < s.level; ++level) {
            const Grid& g = grids_[level];
            if (g.order.empty()) continue;
            float reach = u.radius + g.maxRadius + kMargin;
            int32_t x0 = CellOf(u.position.x - reach, g.cell), x1 = CellOf(u.position.x + reach, g.cell);
            int32_t z0 = CellOf(u.position.z - reach, g.cell), z1 = CellOf(u.position.z + reach, g.cell);
            for (int32_t z = z0; z <= z1; ++z)
                for (int32_t x = x0; x <= x1; ++x) TestCell(units, i, level, x, z, false);
        }
    }
}

void CrowdSolver::TryPair(const std::vector<Unit>& units, uint32_t i, uint32_t j)
{
    if (asleep_[i] && asleep_[j]) return;
    const Unit& a = units[i];
    const Unit& b = units[j];
    if (!(a.collidesWith & b.layerBit) || !(b.collidesWith & a.layerBit)) return;
    // Height bands apart: one on a stair step above the other.
    if (std::abs(a.position.y - b.position.y) >= a.halfHeight + b.halfHeight) return;
    glm::vec2 d(a.position.x - b.position.x, a.position.z - b.position.z);
    float reach = a.radius + b.radius;
    float d2 = glm::dot(d, d);
    if (d2 >= (reach + kMargin) * (reach + kMargin)) return;
    float distance = std::sqrt(d2);
    glm::vec2 normal = distance > 1e-6f ? d / distance : SpreadDirection(i, j);
    Contact c;
    c.a = i;
    c.b = j;
    c.normal = normal;
    c.gap = distance - reach * (1.0f - CrowdSolver::kGive);
    c.moveA = Mobility(a, normal);
    c.moveB = Mobility(b, -normal);
    c.inverseMass = glm::dot(normal, c.moveA - c.moveB);
    if (!(c.inverseMass > 1e-6f)) return; // neither can give
    contacts_.push_back(c);
}

uint32_t CrowdSolver::LastIndex(uint64_t id, uint32_t guess)
{
    if (guess < lastIds_.size() && lastIds_[guess] == id) return guess;
    if (byLastId_.empty() && !lastIds_.empty()) {
        byLastId_.resize(lastIds_.size());
        for (uint32_t i = 0; i < lastIds_.size(); ++i) byLastId_[i] = {lastIds_[i], i};
        std::sort(byLastId_.begin(), byLastId_.end());
    }
    auto it = std::lower_bound(byLastId_.begin(), byLastId_.end(), std::pair<uint64_t, uint32_t>(id, 0));
    return it != byLastId_.end() && it->first == id ? it->second : kUnreached;
}

void CrowdSolver::WarmStart(const std::vector<Unit>& units)
{
    if (memory_.empty()) return;
    // Where each unit stood in the last step's list. The units mostly keep their places, or all
    // move up one behind a unit that left; only the others are looked up by id.
    const auto n = static_cast<uint32_t>(units.size());
    byLastId_.clear();
    lastIndex_.resize(n);
    uint32_t next = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint64_t id = units[i].id;
        uint32_t p = next < lastIds_.size() && lastIds_[next] == id ? next : LastIndex(id, i);
        lastIndex_[i] = p;
        if (p != kUnreached) next = p + 1;
    }
    for (Contact& c : contacts_) {
        const uint32_t p = lastIndex_[c.a];
        if (p == kUnreached) continue;
        const uint64_t other = units[c.b].id;
        for (uint32_t k = memoryStart_[p]; k < memoryStart_[p + 1]; ++k) {
            if (memory_[k].other != other) continue;
            c.impulse = memory_[k].impulse * kWarmStart;
            velocities_[c.a] += c.moveA * c.impulse;
            velocities_[c.b] += c.moveB * c.impulse;
            break;
        }
    }
}

void CrowdSolver::Remember(const std::vector<Unit>& units)
{
    // Each pair that pushed, under both of its units in the units' order: the next step finds a
    // contact's pair among the few of its first unit, and walks the table front to back.
    const size_t n = units.size();
    auto kept = [&](const Contact& c) { return c.impulse > 0.0f && (units[c.a].id | units[c.b].id) != 0; };
    counts_.assign(n + 1, 0);
    for (const Contact& c : contacts_)
        if (kept(c)) {
            ++counts_[c.a + 1];
            ++counts_[c.b + 1];
        }
    for (size_t i = 0; i < n; ++i) counts_[i + 1] += counts_[i];
    memoryStart_.assign(counts_.begin(), counts_.end());
    memory_.resize(counts_[n]);
    for (const Contact& c : contacts_)
        if (kept(c)) {
            memory_[counts_[c.a]++] = {units[c.b].id, c.impulse};
            memory_[counts_[c.b]++] = {units[c.a].id, c.impulse};
        }
    lastIds_.resize(n);
    for (size_t i = 0; i < n; ++i) lastIds_[i] = units[i].id;
}

void CrowdSolver::SolveVelocities(float dt)
{
    for (int pass = 0; pass < kVelocityPasses; ++pass) {
        // Forwards and backwards in turn, so a push travels both ways along a row within a pass pair.
        const bool forwards = pass % 2 == 0;
        for (size_t k = 0; k < contacts_.size(); ++k) {
            Contact& c = contacts_[forwards ? k : contacts_.size() - 1 - k];
            glm::vec2& va = velocities_[c.a];
            glm::vec2& vb = velocities_[c.b];
            // Units apart may still close the gap between them within this step.
            float allowed = std::max(c.gap, 0.0f) / dt;
            float closing = glm::dot(va - vb, c.normal);
            float delta = -(closing + allowed) / c.inverseMass;
            float total = std::max(c.impulse + delta, 0.0f);
            delta = total - c.impulse;
            c.impulse = total;
            va += c.moveA * delta;
            vb += c.moveB * delta;
        }
    }
    // A last pass outwards from what does not give (walls, frozen or held units), each pair solved
    // with its side nearer to that as immovable: a deep crowd leaning on a wall stops row by row in
    // one pass instead of squeezing into itself while the push travels back. Only pushes here:
    // taking back an earlier impulse would hand it to one side alone.
    for (uint32_t k : supportOrder_) {
        Contact& c = contacts_[k];
        glm::vec2& va = velocities_[c.a];
        glm::vec2& vb = velocities_[c.b];
        const uint32_t da = depth_[c.a], db = depth_[c.b];
        const glm::vec2 moveA = da >= db ? c.moveA : glm::vec2(0.0f);
        const glm::vec2 moveB = db >= da ? c.moveB : glm::vec2(0.0f);
        const float w = glm::dot(c.normal, moveA - moveB);
        if (!(w > 1e-6f)) continue;
        float allowed = std::max(c.gap, 0.0f) / dt;
        float separating = glm::dot(va - vb, c.normal);
        float delta = std::max(-(separating + allowed) / w, 0.0f);
        c.impulse += delta;
        va += moveA * delta;
        vb += moveB * delta;
    }
}

void CrowdSolver::OrderFromSupports(const std::vector<Unit>& units)
{
    const size_t n = units.size();
    // Each unit's neighbours, as one flat list.
    counts_.assign(n + 1, 0);
    for (const Contact& c : contacts_) {
        ++counts_[c.a + 1];
        ++counts_[c.b + 1];
    }
    for (size_t i = 0; i < n; ++i) counts_[i + 1] += counts_[i];
    neighbourStart_.assign(counts_.begin(), counts_.end());
    neighbours_.resize(2 * contacts_.size());
    for (const Contact& c : contacts_) {
        neighbours_[counts_[c.a]++] = c.b;
        neighbours_[counts_[c.b]++] = c.a;
    }
    // Breadth first from every unit that does not give.
    depth_.assign(n, kUnreached);
    queue_.clear();
    for (size_t i = 0; i < n; ++i)
        if (units[i].wallCount > 0 || units[i].inverseMass == glm::vec2(0.0f)) {
            depth_[i] = 0;
            queue_.push_back(static_cast<uint32_t>(i));
        }
    for (size_t head = 0; head < queue_.size(); ++head) {
        const uint32_t i = queue_[head];
        for (uint32_t k = neighbourStart_[i]; k < neighbourStart_[i + 1]; ++k) {
            const uint32_t j = neighbours_[k];
            if (depth_[j] != kUnreached) continue;
            depth_[j] = depth_[i] + 1;
            queue_.push_back(j);
        }
    }
    // Contacts by the depth of their farther side, nearest first, those out of reach last; a
    // counting sort, so contacts of one depth keep their order.
    uint32_t deepest = 0;
    for (uint32_t d : depth_)
        if (d != kUnreached) deepest = std::max(deepest, d);
    auto key = [&](const Contact& c) {
        uint32_t d = std::max(depth_[c.a], depth_[c.b]);
        return d == kUnreached ? deepest + 1 : d;
    };
    counts_.assign(deepest + 3, 0);
    for (const Contact& c : contacts_) ++counts_[key(c) + 1];
    for (size_t d = 0; d + 1 < counts_.size(); ++d) counts_[d + 1] += counts_[d];
    supportOrder_.resize(contacts_.size());
    for (uint32_t k = 0; k < contacts_.size(); ++k) supportOrder_[counts_[key(contacts_[k])]++] = k;
}

void CrowdSolver::SolvePositions(std::vector<Unit>& units)
{
    for (int pass = 0; pass < kPositionPasses; ++pass) {
        for (uint32_t k : supportOrder_) {
            const Contact& c = contacts_[k];
            Unit& a = units[c.a];
            Unit& b = units[c.b];
            const uint32_t da = depth_[c.a], db = depth_[c.b];
            glm::vec2 d(a.position.x + a.shift.x - b.position.x - b.shift.x,
                        a.position.z + a.shift.y - b.position.z - b.shift.y);
            float distance = glm::length(d);
            float overlap = a.radius + b.radius - distance - kSlop;
            if (overlap <= 0.0f) continue;
            glm::vec2 normal = distance > 1e-6f ? d / distance : c.normal;
            // The side nearer to a wall stands firm, so a squeezed crowd unfolds from the wall out.
            glm::vec2 moveA = da >= db ? Mobility(a, normal) : glm::vec2(0.0f);
            glm::vec2 moveB = db >= da ? Mobility(b, -normal) : glm::vec2(0.0f);
            float w = glm::dot(normal, moveA - moveB);
            if (!(w > 1e-6f)) continue;
            float push = std::min(overlap * kPositionShare, kMaxPairPush) / w;
            a.shift += moveA * push;
            b.shift += moveB * push;
        }
    }
    for (Unit& u : units) {
        float length = glm::length(u.shift);
        if (length > kMaxShift) u.shift *= kMaxShift / length;
    }
}

} // namespace engine
