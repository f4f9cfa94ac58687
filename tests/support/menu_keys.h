// Keys for the kit's menus as a player presses them on the stable screen.
#pragma once

#include "common/console.h"
#include "hosts/memory/memory_console.h"

namespace korven::testing {

// Item i of a menu across that starts on item 1: i - 1 times right, Enter.
inline void chooseAcross(MemoryConsole& con, int item) {
  for (int i = 1; i < item; ++i) con.key(keys::extended(keys::right));
  con.enter();
}

// Item i of a menu down (also a horse in the horse list): i - 1 times down, Enter.
inline void chooseDown(MemoryConsole& con, int item) {
  for (int i = 1; i < item; ++i) con.key(keys::extended(keys::down));
  con.enter();
}

inline void answerYes(MemoryConsole& con) { con.enter(); }
inline void answerNo(MemoryConsole& con) { chooseAcross(con, 2); }
inline void anyKey(MemoryConsole& con) { con.type(" "); }

}  // namespace korven::testing
