/*
 * Runs each started routine as a chain of coroutines, from the root down to the innermost child,
 * whose wait decides when the chain goes on. Each resume call passes over the entries with its own
 * test of that wait. Stopping only marks an entry; Compact destroys its coroutines once none is
 * running, because a routine may stop itself from its own code.
 */
#include "engine/routine/routine_scheduler.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>

namespace engine {
namespace {

Routine::Handle Leaf(Routine::Handle root)
{
    Routine::Handle h = root;
    while (h.promise().child) h = h.promise().child;
    return h;
}

void ReportError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(LogChannel::Routine, std::string("a routine stopped with an exception: ") + e.what());
    } catch (...) {
        Log::Error(LogChannel::Routine, "a routine stopped with an unknown exception");
    }
}

} // namespace

RoutineScheduler::~RoutineScheduler()
{
    for (Entry& e : entries_) DestroyChain(e.root);
}

void RoutineScheduler::DestroyChain(Routine::Handle root)
{
    if (!root) return;
    Routine::Handle h = root;
    while (h) {
        // Read before the destroy, which frees the promise too. The parent's Routine released its
        // handle when awaited, so the child is not destroyed twice.
        Routine::Handle child = h.promise().child;
        h.destroy();
        h = child;
    }
}

bool RoutineScheduler::Advance(Entry& entry)
{
    // A count, not a flag: a routine that starts another nests this call.
    ++running_;
    Routine::Handle leaf = Leaf(entry.root);
    leaf.promise().kind = WaitKind::None;
    leaf.resume();
    // When a nested routine ends, the one that awaited it goes on at once.
    for (;;) {
        // Looked up again because the resumed routine may have begun awaiting a new child.
        leaf = Leaf(entry.root);
        if (!leaf.done()) break;
        if (auto error = leaf.promise().error) {
            ReportError(error);
            entry.stopped = true;
            break;
        }
        if (leaf == entry.root) {
            entry.stopped = true;
            break;
        }
        // Links run only downwards, so the parent is found from the root. If A awaits B and B
        // awaits C, the end of C resumes B; if B then ends, the next turn resumes A.
        Routine::Handle parent = entry.root;
        while (parent.promise().child != leaf) parent = parent.promise().child;
        leaf.destroy();
        // Unlinked before the parent runs, or Leaf would follow a destroyed handle.
        parent.promise().child = {};
        parent.promise().kind = WaitKind::None;
        // The routine that just ended may have stopped its own chain.
        if (entry.stopped) break;
        parent.resume();
    }
    --running_;
    return !entry.stopped;
}

RoutineId RoutineScheduler::Start(Routine routine, Handle owner, Handle ownerObject)
{
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    RoutineId id = nextId_++;
    Entry& entry = entries_.emplace_back(Entry{id, h, owner, ownerObject});
    // Kept in a local because Compact may discard the entry.
    bool alive = Advance(entry);
    if (running_ == 0) Compact();
    return alive ? id : 0;
}

void RoutineScheduler::Stop(RoutineId id)
{
    for (Entry& e : entries_)
        if (e.id == id) e.stopped = true;
    if (running_ == 0) Compact();
}

void RoutineScheduler::StopOwnedBy(Handle owner)
{
    for (Entry& e : entries_)
        if (e.owner == owner) e.stopped = true;
    if (running_ == 0) Compact();
}

void RoutineScheduler::StopOnObject(Handle gameObject)
{
    for (Entry& e : entries_)
        if (e.ownerObject == gameObject) e.stopped = true;
    if (running_ == 0) Compact();
}

void RoutineScheduler::StopAll()
{
    for (Entry& e : entries_) e.stopped = true;
    if (running_ == 0) Compact();
}

void RoutineScheduler::Resume(bool (*ready)(const Routine::promise_type&))
{
    // Routines started during this pass wait for the next one: only look at the ones present now.
    size_t n = entries_.size();
    // Goes by index, as adding to a deque invalidates its iterators but not references to its
    // entries.
    for (size_t i = 0; i < n; ++i) {
        Entry& entry = entries_[i];
        if (entry.stopped || !ready(Leaf(entry.root).promise())) continue;
        Advance(entry);
    }
    if (running_ == 0) Compact();
}

void RoutineScheduler::ResumeFrameWaits()
{
    Resume([](const Routine::promise_type& p) {
        // A wait begun in frame 10 ends in frame 11 at the earliest.
        if (p.frame >= Time::frameCount()) return false;
        switch (p.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameTime:
            return Time::timeAsDouble() >= p.until;
        case WaitKind::RealTime:
            return Time::unscaledTimeAsDouble() >= p.until;
        default:
            return false;
        }
    });
}

void RoutineScheduler::ResumeEndOfFrame()
{
    // No frame test is needed: a pass visits an entry once, so a routine looping on this wait runs
    // once per call.
    Resume([](const Routine::promise_type& p) { return p.kind == WaitKind::EndOfFrame; });
}

void RoutineScheduler::ResumeFixedStep()
{
    Resume([](const Routine::promise_type& p) { return p.kind == WaitKind::FixedStep; });
}

void RoutineScheduler::Compact()
{
    // Survivors keep their starting order, which is also the order of resuming.
    std::deque<Entry> alive;
    for (Entry& e : entries_) {
        if (e.stopped)
            DestroyChain(e.root);
        else
            alive.push_back(e);
    }
    entries_.swap(alive);
}

size_t RoutineScheduler::count() const
{
    // Entries stopped during a pass stay listed until Compact, so they are left out here.
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

} // namespace engine
