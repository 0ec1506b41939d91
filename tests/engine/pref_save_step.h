#pragma once
// The steps of one preference save, in the order the file backend takes them, for the test file
// systems that make a save fail or the power go at one of them.
namespace enginetest {

enum class PrefSaveStep
{
    None,
    Create,
    Write,
    Sync,
    Close,
    Rename,
    SyncFolder
};

inline const char* ToString(PrefSaveStep step)
{
    switch (step) {
    case PrefSaveStep::None:
        return "none";
    case PrefSaveStep::Create:
        return "create";
    case PrefSaveStep::Write:
        return "write";
    case PrefSaveStep::Sync:
        return "sync";
    case PrefSaveStep::Close:
        return "close";
    case PrefSaveStep::Rename:
        return "rename";
    case PrefSaveStep::SyncFolder:
        return "sync folder";
    }
    return "?";
}

} // namespace enginetest
