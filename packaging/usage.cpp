#include "packaging/usage.h"

#include <cstring>

namespace packaging {

namespace {

bool asks(int argc, char** argv, const char* option) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0) return true;
    return false;
}

int print(std::FILE* out, const char* text) {
    const bool written = std::fputs(text, out) >= 0 && std::fflush(out) == 0;
    return written ? 0 : 1;
}

}  // namespace

const char* usage() {
    return "使い方：\n"
           "  korimbo [--folder フォルダ]\n"
           "      BINGO の番号と景品を抽選するゲームのウィンドウを開きます。景品の画像（item）、\n"
           "      音（sound）、背景の画像（images）と設定（def.txt）はフォルダに置きます。\n"
           "      --folder がなければ、インストールしたプログラムは ~/Korimbo を、\n"
           "      それ以外はプログラムのあるフォルダを使います。\n"
           "  korimbo --print-cards 枚数 ファイル.pdf [--series コード] [--folder フォルダ]\n"
           "      ウィンドウを開かずに、1 番から枚数分のカードを A4 の PDF に保存します。\n"
           "      1 ページに 4 枚です。--series がなければ、ゲームのシリーズを使います。\n"
           "  korimbo --check-card 番号 --series コード --drawn 12,5,33 [--folder フォルダ]\n"
           "      "
           "カードが抽選された番号（抽選順にカンマで区切る）でビンゴかリーチかを表示します。\n"
           "  korimbo --help, -h\n"
           "      この説明を表示します。\n"
           "  korimbo --version\n"
           "      バージョンを表示します。\n";
}

const char* version() {
    return "Korimbo " KORIMBO_VERSION "\n";
}

std::optional<int> answerHelp(int argc, char** argv, std::FILE* out) {
    if (asks(argc, argv, "--help") || asks(argc, argv, "-h")) return print(out, usage());
    if (asks(argc, argv, "--version")) return print(out, version());
    return std::nullopt;
}

}  // namespace packaging
