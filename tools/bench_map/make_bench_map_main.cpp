#include <iostream>

#include "commands/tool_commands.h"

int main(int argc, char** argv) {
    return glyphcave::tools::runMakeBenchMap({argv + 1, argv + argc}, std::cout, std::cerr);
}
