/*
 * Runs the game unless parsing the command line already yields an exit code.
 */
#include "app.h"
#include "engine/platform/heap_pages.h"

int main(int argc, char** argv)
{
    engine::UseHugePagesForTheHeap();
    sandmarch::AppOptions options;
    if (auto exitCode = sandmarch::ParseCommandLine(argc, argv, options)) return *exitCode;
    return sandmarch::RunApp(options);
}
