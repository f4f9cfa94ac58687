/*
 * Makes the secrets that admit players to a game and checks what comes back with them. A random
 * host code yields the other seats' codes by HMAC, and seatOf turns a presented code back into a
 * seat number through its hash. That number then goes to mayAnswer, which tells whether the seat
 * may answer a question, while KeyRate limits one connection's messages.
 */
#include "hosts/server/seats.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

#include "common/console.h"

namespace korven::server {

namespace {

std::string hex(const unsigned char* bytes, std::size_t n) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

std::string randomHex(std::size_t bytes) {
  // Callers may ask for at most these 32 bytes.
  unsigned char buffer[32];
  std::size_t got = 0;
  while (got < bytes) {
    const ssize_t n = getrandom(buffer + got, bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("no random numbers from the system");
    // A short read is kept, and the next round asks for the rest.
    got += static_cast<std::size_t>(n);
  }
  return hex(buffer, bytes);
}

}  // namespace

std::string newCode() { return randomHex(16); }
std::string newGameName() { return randomHex(8); }

bool isGameName(std::string_view text) {
  if (text.size() != 16) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string seatCode(std::string_view hostCode, int player) {
  if (player == 1) return std::string(hostCode);
  const std::string message = "seat " + std::to_string(player);
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), hostCode.data(), static_cast<int>(hostCode.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &length);
  // Half of the 32-byte MAC gives 32 hex digits, as long as a code from newCode.
  return hex(mac, 16);
}

CodeHash hashOf(std::string_view code) {
  CodeHash h{};
  SHA256(reinterpret_cast<const unsigned char*>(code.data()), code.size(), h.data());
  return h;
}

std::optional<int> seatOf(const std::array<CodeHash, maxPlayers>& hashes, std::string_view code) {
  const CodeHash h = hashOf(code);
  std::optional<int> seat;
  // Every seat is compared, so that the time says nothing of which one.
  for (int p = 1; p <= maxPlayers; ++p)
    if (CRYPTO_memcmp(h.data(), hashes[static_cast<std::size_t>(p - 1)].data(), h.size()) == 0) seat = p;
  return seat;
}

bool mayAnswer(int whose, int seat) {
  if (whose == KeyOffer::anyone) return true;
  if (whose == KeyOffer::host) return seat == 1;
  return whose == seat;
}

bool KeyRate::take(Clock::time_point now) {
  // Tokens come back with time up to the burst: 100 ms after the last call adds 3, and a bucket at
  // 59 stops at 60.
  if (last_) tokens_ = std::min(burst, tokens_ + std::chrono::duration<double>(now - *last_).count() * perSecond);
  last_ = now;
  if (tokens_ < 1) return false;
  tokens_ -= 1;
  return true;
}

}  // namespace korven::server
