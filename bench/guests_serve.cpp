// The guests' server alone on the loopback, for a load generator (guests_wrk.sh): prints its port
// and serves until it is ended. The access code is the first argument.
#include <QCoreApplication>
#include <QHostAddress>
#include <cstdio>

#include "guests/server.h"

int main(int argc, char** argv) {
    Q_INIT_RESOURCE(guests);
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: guests_serve CODE\n");
        return 2;
    }
    guests::GuestServer server;
    QObject::connect(&server, &guests::GuestServer::listening, &app,
                     [](const QList<QHostAddress>&, quint16 port, const QString& problem) {
                         if (!problem.isEmpty()) {
                             std::fprintf(stderr, "%s\n", qPrintable(problem));
                             QCoreApplication::exit(1);
                         }
                         std::printf("%u\n", unsigned(port));
                         std::fflush(stdout);
                     });
    server.start([] { return QList<QHostAddress>{QHostAddress(QHostAddress::LocalHost)}; }, 0,
                 QByteArray(argv[1]));
    return QCoreApplication::exec();
}
