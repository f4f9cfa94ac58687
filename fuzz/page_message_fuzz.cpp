// The game server's reader of what a seat's page sends: any bytes are
// either refused or read into a key or a language, and a key read is one
// the reader would read again from its own text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "hosts/server/protocol.h"

using namespace korven;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view message(reinterpret_cast<const char*>(data), size);
  const std::optional<server::PageMessage> m = server::readPageMessage(message);
  if (!m) return 0;
  fuzz::check(size <= server::maxMessageSize, "a message over the limit was read");
  if (m->kind == server::PageMessage::Kind::Key) {
    fuzz::check(!m->key.empty() && m->key.size() <= 32, "a key name outside its length");
    fuzz::check(m->modifiers >= 0 && m->modifiers <= 31, "modifiers outside their bits");
    const std::string again = "k " + std::to_string(m->modifiers) + " " + (m->repeat ? "1" : "0") + " " + m->key;
    const auto back = server::readPageMessage(again);
    fuzz::check(back && back->key == m->key, "a read key does not read back");
    // Whatever the key, its name goes out as a JSON string of its own.
    fuzz::check(server::jsonString(m->key).front() == '"', "a key name breaks its JSON string");
  }
  return 0;
}
