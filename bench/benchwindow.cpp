/*
 * Puts the window into a repeatable state for measuring. The constructor hands the seeded
 * generator to the services, open() makes the window through the fixture and keeps the pointer,
 * and drawAllBut() writes its game straight into that window, so open() has to come first. The
 * shuffle's engine has a fixed seed, so equal arguments give the same order and colours on each
 * run with the same standard library.
 */
#include "benchwindow.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "mainwin/mainwin.h"
#include "platform/listbox.h"
#include "platform/text.h"
#include "prizepicture.h"

BenchWindow::BenchWindow() {
    services().random = &m_random;
}

MainWin& BenchWindow::open() {
    m_window = m_fixture.open();
    return *m_window;
}

void BenchWindow::drawAllBut(int max, int left) {
    MainWin& w = *m_window;
    w.max = max;
    w.p.fill(0);
    w.clist->deleteAllRows();
    std::vector<int> numbers(static_cast<size_t>(max));
    std::iota(numbers.begin(), numbers.end(), 1);
    std::mt19937 engine(7);
    std::shuffle(numbers.begin(), numbers.end(), engine);
    // With max 75 and left 35 this lists 40 numbers and leaves the marks of the other 35 at zero.
    for (int i = 0; i < max - left; ++i) {
        const int n = numbers[size_t(i)];
        w.clist->addRow(text::str(n));
        for (int column = 1; column <= 3; ++column)
            w.clist->setCell(w.clist->lastIndex(), column, text::str(14 * int(engine() % 17)));
        w.p[size_t(n - 1)] = 1;
    }
}

void BenchWindow::makePrizes(int count, int quantity) {
    // A few distinct pictures, repeated, keep a large folder quick to make.
    std::vector<QByteArray> pictures;
    for (int i = 0; i < std::min(count, 20); ++i) pictures.push_back(prizeJpeg(i));
    m_fixture.makeFolder(QStringLiteral("item"));
    for (int i = 0; i < count; ++i)
        m_fixture.write(
            QStringLiteral("item/景品%1_%2.jpg").arg(i, 4, 10, QChar('0')).arg(quantity),
            pictures[size_t(i) % pictures.size()]);
}
