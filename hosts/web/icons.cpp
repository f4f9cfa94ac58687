// The page's icons, drawn by the renderer from the title screen: its five
// nested frames on the blue ground, cut square and shrunk by averaging
// whole squares of pixels. Run at build time by node:
//   node icons.js FONT.psf SCRATCH-FOLDER OUT-PREFIX
// writes OUT-PREFIX-<size>.rgba for each size, which site.mjs turns into PNGs.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/datafiles.h"
#include "common/random.h"
#include "common/render.h"
#include "management/management.h"

namespace {

using namespace korven;

const char* outPrefix = nullptr;
const Font* font = nullptr;

void writeIcons(const ScreenBuffer& title);

// A console that ends the program at its first key wait, the title, with
// the icons drawn from that screen.
class TitleConsole : public BufferedConsole {
 public:
  Key pollKey() override { return {}; }
  Key readKey() override {
    writeIcons(screen_);
    std::exit(0);
  }
  void dropPendingKeys() override {}
};

void fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

void writeIcons(const ScreenBuffer& title) {
  // The square of 384 x 384 pixels around the frames, drawn four times as
  // large: 1536 pixels, which 32, 192 and 512 divide by 48, 8 and 3.
  constexpr int scale = 4;
  constexpr int side = 384 * scale;
  constexpr int left = (pictureWidth - 384) / 2 * scale;
  constexpr int top = (pictureHeight - 384) / 2 * scale;
  std::vector<std::uint8_t> picture;
  renderScreenScaled(title, *font, scale, picture);
  const size_t width = static_cast<size_t>(pictureWidth * scale);
  for (const int size : {32, 192, 512}) {
    const int step = side / size;
    std::vector<std::uint8_t> icon(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        for (int ch = 0; ch < 4; ++ch) {
          unsigned sum = 0;
          for (int dy = 0; dy < step; ++dy)
            for (int dx = 0; dx < step; ++dx)
              sum += picture[(static_cast<size_t>(top + y * step + dy) * width + static_cast<size_t>(left + x * step + dx)) * 4 + static_cast<size_t>(ch)];
          const unsigned n = static_cast<unsigned>(step * step);
          icon[static_cast<size_t>(y * size + x) * 4 + static_cast<size_t>(ch)] = static_cast<std::uint8_t>((sum + n / 2) / n);
        }
    const std::string file = std::string(outPrefix) + "-" + std::to_string(size) + ".rgba";
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr || std::fwrite(icon.data(), 1, icon.size(), out) != icon.size()) fail("cannot write " + file);
    std::fclose(out);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) fail("usage: icons FONT.psf SCRATCH-FOLDER OUT-PREFIX");
  const auto parsed = fontFromPsf(readWholeFile(argv[1]));
  if (!parsed) fail(std::string("no usable font in ") + argv[1]);
  font = &*parsed;
  outPrefix = argv[3];
  TitleConsole console;
  GameRandom random(1);
  ProgramEnv env{console, random, argv[2]};
  runManagement(env);
  fail("the stable program ended without its title");
}
