#include "app.h"

int main(int argc, char** argv)
{
    sandmarch::AppOptions options;
    if (auto exitCode = sandmarch::ParseCommandLine(argc, argv, options)) return *exitCode;
    return sandmarch::RunApp(options);
}
