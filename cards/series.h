#pragma once

#include <QString>
#include <optional>

// The series in use and what was printed of each series, in korimbo.ini.
namespace cards {

// The series code in use (korimbo.ini "cards/series"), made at the first print when none; empty
// while there is none yet.
QString series();
// The code as it is kept (letters upper case, spaces around dropped), or empty when typed is no
// code: one to 16 of the letters A to Z and the digits 0 to 9.
QString seriesCode(const QString& typed);
// Stores code as the series in use; false (and nothing stored) when it is no code or korimbo.ini
// cannot be written.
bool setSeries(const QString& code);
// The series in use, or a newly made code when there is none yet (stored by the first print).
QString seriesForPrinting();
// Leaves the folder with no series in use, as before its first print.
bool dropSeries();
// A newly made code, other than the series in use.
QString newSeriesCode();
// A new series in use with no card printed yet; false when it could not be stored.
bool startNewSeries();
// Makes series, of which count cards were printed elsewhere, the series in use.
bool adoptSeries(const QString& series, int count);

// What was issued of a series: the cards printed, always from card 1 (korimbo.ini
// "cards/printed/CODE", the largest print recorded). A series printed before counts were kept has
// none, and all its cards count as printed.
bool printCounted(const QString& series);
int printedCount(const QString& series);
// Whether card number of series is one that was handed out; a check answers for no other.
bool isIssued(const QString& series, int number);
// The answer for any other.
QString notIssued();
// The most cards a print of series may hold: once phones were dealt the cards after the printed
// ones, no more than were printed (prints always start at card 1). Empty when any count may be
// printed, else why no more.
QString printLimit(const QString& series, int count);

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

}  // namespace cards
