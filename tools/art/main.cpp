// zorvat-art: draws and synthesises every picture and sound resource of the game and writes
// them under an output folder (the repository's resources/ folder when regenerating):
//
//   zorvat-art --out resources
//
// The output depends on nothing but this program and the fonts it names: no clock, no
// unseeded randomness, so a run writes the committed files byte for byte.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include "formats.h"
#include "pictures.h"

namespace {

struct Resource {
    int id;
    const char* path;  // under the output folder
    std::function<art::Bytes()> make;
};

art::Bytes bmp(art::Image (*draw)()) { return art::encodeBmp(draw()); }

const Resource kResources[] = {
    {102, "bitmaps/time_frame.bmp", [] { return bmp(art::timeFrame); }},
    {103, "bitmaps/digits.bmp", [] { return bmp(art::digits); }},
    {104, "bitmaps/separator.bmp", [] { return bmp(art::separator); }},
    {105, "bitmaps/logo.bmp", [] { return bmp(art::logo); }},
    {106, "bitmaps/button_about.bmp", [] { return bmp(art::aboutButton); }},
    {108, "bitmaps/button_options.bmp", [] { return bmp(art::optionsButton); }},
    {109, "bitmaps/button_restart.bmp", [] { return bmp(art::restartButton); }},
    {110, "bitmaps/button_return.bmp", [] { return bmp(art::returnButton); }},
    {111, "bitmaps/copyright.bmp", [] { return bmp(art::copyright); }},
    {113, "bitmaps/metal_tile.bmp", [] { return bmp(art::metalTile); }},
    {114, "bitmaps/tap_to_start.bmp", [] { return bmp(art::tapToStart); }},
    {101, "icons/emblem.ico", [] { return art::encodeIco(art::emblemIcon()); }},
    {116, "icons/speaker.ico", [] { return art::encodeIco(art::speakerIcon()); }},
    {118, "sounds/game_over.wav", [] { return art::encodeWav8(art::gameOverPhrase(), art::kSampleRate); }},
    {122, "sounds/win.wav", [] { return art::encodeWav8(art::winFanfare(), art::kSampleRate); }},
};

int usage() {
    std::fputs("usage: zorvat-art --out DIR     write every picture and sound under DIR\n"
               "       zorvat-art --list        list the files with their resource ids\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto& r : kResources) std::printf("%d\t%s\n", r.id, r.path);
        return 0;
    }
    if (argc != 3 || std::strcmp(argv[1], "--out") != 0) return usage();
    const std::filesystem::path out = argv[2];
    try {
        for (const auto& r : kResources) art::writeFile(out / r.path, r.make());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zorvat-art: %s\n", e.what());
        return 1;
    }
    return 0;
}
