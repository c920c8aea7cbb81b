// Printing cards to PDF and checking a card against a whole game.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "cards/card.h"
#include "cards/columns.h"
#include "cards/sheet.h"
#include "tablereporter.h"

namespace {

const QString kSeries = QStringLiteral("K7QF");
const QString kMessage = QStringLiteral("Lets BINGO 第 12 回 みんなのビンゴ大会");
constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr double kLargestFileMB = 3.0;

void BM_PrintCards(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cards.pdf"));
    const int count = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(cards::writeSheets(path, kSeries, kMessage, count));
    const double megabytes = QFileInfo(path).size() / kMegabyte;
    state.counters["file_MB"] = megabytes;
    if (megabytes > kLargestFileMB) state.SkipWithError("the PDF is larger than 3 MB");
    setTarget(state, 5000.0);
}

// The longest the game waits for the printing: one page is written between two of its ticks.
void BM_PrintOnePage(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cards.pdf"));
    auto writer = std::make_unique<cards::SheetWriter>(path, kSeries, kMessage, cards::kMaxCards);
    writer->open();
    for (auto _ : state) {
        if (!writer->writePage()) {
            writer =
                std::make_unique<cards::SheetWriter>(path, kSeries, kMessage, cards::kMaxCards);
            writer->open();
        }
    }
    setTarget(state, 10.0);
}

// Under each pattern of play; two lines has the most ways to a bingo, every pair of the 12 lines.
void BM_CheckCard(benchmark::State& state) {
    const cards::Card card = cards::deal(kSeries, 37);
    const cards::Pattern pattern = cards::patterns().at(int(state.range(0)));
    QList<int> drawn;
    for (int i = 0; i < cards::kGameMax; ++i) drawn << (i * 29) % cards::kGameMax + 1;
    for (auto _ : state) benchmark::DoNotOptimize(cards::check(card, drawn, pattern));
    setTarget(state, 0.1);
}

}  // namespace

BENCHMARK(BM_PrintCards)->ArgName("cards")->Arg(1000)->Apply([](auto* b) { measured(b); });
BENCHMARK(BM_PrintOnePage)->Apply([](auto* b) { measured(b); });
BENCHMARK(BM_CheckCard)->ArgName("pattern")->DenseRange(0, 4)->Apply([](auto* b) { measured(b); });
