#include "packaging/usage.h"

#include <cstring>

namespace packaging {

namespace {

bool asks(int argc, char** argv, const char* option) {
    // Index 0 is the program's own name. The whole argument must match, wherever it stands.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0) return true;
    return false;
}

int print(std::FILE* out, const char* text) {
    // fputs may only fill the buffer, so a full disk can show up first at the flush; status 0
    // needs both to succeed.
    const bool written = std::fputs(text, out) >= 0 && std::fflush(out) == 0;
    return written ? 0 : 1;
}

}  // namespace

const char* usage() {
    return "使い方：\n"
           "  korimbo [--folder フォルダ]\n"
           "      BINGO の番号と景品を抽選するゲームのウィンドウを開きます。\n"
           "      景品の画像（item）、音（sound）、背景の画像（images）と\n"
           "      設定（def.txt）はフォルダに置きます。--folder がなければ、\n"
           "      インストールしたプログラムは ~/Korimbo を、\n"
           "      それ以外はプログラムのあるフォルダを使います。\n"
           "  korimbo --print-cards 枚数 ファイル.pdf [--series コード] [--folder フォルダ]\n"
           "      ウィンドウを開かずに、1 番から枚数分のカードを\n"
           "      A4 の PDF に保存します。1 ページに 4 枚です。\n"
           "      --series がなければ、ゲームのシリーズを使います。\n"
           "  korimbo --check-card 番号 [--series コード] --drawn 12,5,33 [--pattern 形]\n"
           "          [--folder フォルダ]\n"
           "      カードが、抽選された番号（抽選順にカンマで区切る）で\n"
           "      ビンゴかリーチかを表示します。--series がなければゲームのシリーズを、\n"
           "      --pattern がなければゲームのビンゴの形を使います。\n"
           "      形は line、two-lines、corners、x、whole のどれかです。\n"
           "  korimbo --help, -h\n"
           "      この説明を表示します。\n"
           "  korimbo --version\n"
           "      バージョンを表示します。\n";
}

const char* version() {
    // The literals are joined at compile time, so KORIMBO_VERSION must itself be a string literal.
    return "Korimbo " KORIMBO_VERSION "\n";
}

bool asksForHelp(int argc, char** argv) {
    return asks(argc, argv, "--help") || asks(argc, argv, "-h") || asks(argc, argv, "--version");
}

std::optional<int> answerHelp(int argc, char** argv, std::FILE* out) {
    if (asks(argc, argv, "--help") || asks(argc, argv, "-h")) return print(out, usage());
    if (asks(argc, argv, "--version")) return print(out, version());
    return std::nullopt;
}

}  // namespace packaging
