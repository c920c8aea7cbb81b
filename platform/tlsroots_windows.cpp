#include <windows.h>
// wincrypt.h needs windows.h before it.
#include <wincrypt.h>

#include <QTemporaryFile>
#include <memory>

#include "platform/tlsroots.h"

namespace {

QByteArray pem(const CERT_CONTEXT& certificate) {
    const QByteArray base64 = QByteArray(reinterpret_cast<const char*>(certificate.pbCertEncoded),
                                         int(certificate.cbCertEncoded))
                                  .toBase64();
    QByteArray text = "-----BEGIN CERTIFICATE-----\n";
    // OpenSSL reads PEM in lines of 64 characters.
    for (int at = 0; at < base64.size(); at += 64) text += base64.mid(at, 64) + '\n';
    return text + "-----END CERTIFICATE-----\n";
}

// OpenSSL reads none of Windows' certificate stores: the user's trusted roots are copied into a
// file of this run's.
std::unique_ptr<QTemporaryFile> writtenRoots() {
    const HCERTSTORE store = CertOpenSystemStoreW(0, L"ROOT");
    if (!store) return nullptr;
    QByteArray roots;
    for (PCCERT_CONTEXT certificate = CertEnumCertificatesInStore(store, nullptr); certificate;
         certificate = CertEnumCertificatesInStore(store, certificate))
        roots += pem(*certificate);
    CertCloseStore(store, 0);
    auto file = std::make_unique<QTemporaryFile>();
    if (roots.isEmpty() || !file->open() || file->write(roots) != roots.size() || !file->flush())
        return nullptr;
    file->close();
    return file;
}

}  // namespace

QString systemRootsFile() {
    static const std::unique_ptr<QTemporaryFile> file = writtenRoots();
    return file ? file->fileName() : QString();
}
