// korven-fenster: the game in a desktop window, with the saved game in the
// folder it is started in (the launcher's save folder), as KORVEN1.EXE.
#include "hosts/window/window.h"

int main() { return korven::window::run("."); }
