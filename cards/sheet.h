#pragma once

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QString>
#include <memory>

namespace cards {

// Writes a PDF of cards 1 to count of a series, A4 with four cards a page and cut marks, one page
// at a time. The file appears only when finish() succeeds; until then, and when the writer is
// dropped halfway, nothing is left behind.
class SheetWriter {
public:
    SheetWriter(const QString& path, const QString& series, const QString& message, int count);
    ~SheetWriter();

    // False, with error() telling why, when the file cannot be written.
    bool open();
    // Writes the next page; true while pages remain.
    bool writePage();
    int cardsWritten() const { return m_next - 1; }
    int count() const { return m_count; }
    QString path() const { return m_path; }
    QString series() const { return m_series; }
    bool finish();
    QString error() const { return m_error; }

private:
    void paintCutMarks();

    QString m_path;
    QString m_series;
    QString m_message;
    int m_count;
    int m_next = 1;
    QString m_error;
    QSaveFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
};

// Writes the whole PDF at once; empty when done, else why it could not.
QString writeSheets(const QString& path, const QString& series, const QString& message, int count);

}  // namespace cards
