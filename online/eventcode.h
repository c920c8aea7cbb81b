#pragma once

#include <QString>

// The event's code: the topic korimbo/<code> that the guests' page of one event follows.
namespace online {

constexpr int kEventCodeLength = 10;

// The code kept in korimbo.ini ("online/code"); a missing or unsound one is replaced by a new one.
QString eventCode();
// Makes a new code, keeps it and returns it: pages written before follow the old topic.
QString renewEventCode();
bool isEventCode(const QString& text);
// The topic every message of the event lies under.
QString topicOf(const QString& code);

}  // namespace online
