#pragma once

#include <QList>
#include <QString>
#include <optional>

// The series in use and the prints recorded of each series, in korimbo.ini.
namespace cards {

// The series in use, or a newly made code when there is none yet (stored by the first print).
QString seriesForPrinting();

// Leaves the folder with no series in use, as before its first print.
bool dropSeries();
// A newly made code, other than the series in use.
QString newSeriesCode();

// A print as recorded, with what recording it changed, so a print that failed can be taken back.
struct PrintRecord {
    QString series;
    bool stored = false;       // korimbo.ini holds the print
    bool becameInUse = false;  // it was the first series of the folder
    bool counted = false;      // its count was written
    std::optional<int> before;
};
// Records a print of cards 1 to count: the count kept is the largest printed, and the first series
// printed becomes the series in use.
PrintRecord recordPrint(const QString& series, int count);
void forgetPrint(const PrintRecord& print);

// A new series in use with no card printed yet; false when it could not be stored.
bool startNewSeries();
// Makes series, of which count cards were printed elsewhere, the series in use.
bool adoptSeries(const QString& series, int count);

// Whether card number of series was dealt to a phone.
bool isDealt(const QString& series, int number);
// The numbers of the cards of series dealt to phones, in the order dealt.
QList<int> dealtNumbers(const QString& series);
// The most cards a print of series may hold: once phones were dealt the cards after the printed
// ones, no more than were printed (prints always start at card 1). Empty when any count may be
// printed, else why no more.
QString printLimit(const QString& series, int count);
// Takes back the cards dealt to phones and their claims when series is no longer the one in use.
void takeBackDealt(const QString& series);

}  // namespace cards
