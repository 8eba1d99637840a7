// The game takes no arguments; start-up hands over to the menu, which ends the program.
#include "shell/start_up.h"

int main() {
    glyphcave::startProgram();
}
