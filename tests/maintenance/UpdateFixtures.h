/*
 * Builds the pieces of a signed update in memory and serves them over loopback HTTP. A manifest is
 * made from a package's bytes, with their hash and size, and a key signs whatever bytes it is
 * given, so the manifest has to be finished before it is signed. Bodies put into the server's
 * table are looked up when a request arrives, so they can be added or swapped while it is
 * listening.
 */
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <archive.h>
#include <archive_entry.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

// What an update server holds, made by the tests: a signing key of their own, a manifest, zip
// packages and a plain HTTP server on 127.0.0.1 that serves them.
namespace UpdateFixtures {

// A key pair of the test's own; the program's built-in key never signs anything here.
class TestKey
{
public:
    // Generates a fresh key, so a signature verifies against the public key of the same object and
    // not against that of another TestKey.
    TestKey()
        : m_key(EVP_EC_gen("P-256"), EVP_PKEY_free)
    {}
    QByteArray publicKeyBase64() const
    {
        // With a null pointer passed in, i2d_PUBKEY allocates the buffer itself. It must be
        // released with OPENSSL_free, after QByteArray has copied the bytes.
        unsigned char *der = nullptr;
        const int length = i2d_PUBKEY(m_key.get(), &der);
        QByteArray bytes(reinterpret_cast<const char *>(der), length);
        OPENSSL_free(der);
        return bytes.toBase64();
    }
    // DER-encoded ECDSA signature over SHA-256 of `data`.
    QByteArray signDer(const QByteArray &data) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                        EVP_MD_CTX_free);
        size_t length = 0;
        EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, m_key.get());
        // A null output buffer asks for the largest possible size, not the real one. For P-256
        // that is 72 bytes: a 2-byte header and two integers of up to 35.
        EVP_DigestSign(context.get(), nullptr, &length,
                       reinterpret_cast<const unsigned char *>(data.constData()), data.size());
        QByteArray signature(int(length), '\0');
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(data.constData()), data.size());
        // DER drops leading zero bytes, so a signature is often shorter than the bound; the unused
        // tail must go.
        signature.resize(int(length));
        return signature;
    }
    // Signs as DER, then unpacks the two integers into a fixed 64-byte form: r in bytes 0 to 31, s
    // in bytes 32 to 63.
    QByteArray signRaw(const QByteArray &data) const
    {
        const QByteArray der = signDer(data);
        // d2i_ECDSA_SIG moves the pointer it is given, so it gets this copy.
        const auto *bytes = reinterpret_cast<const unsigned char *>(der.constData());
        std::unique_ptr<ECDSA_SIG, decltype(&ECDSA_SIG_free)> sig(
            d2i_ECDSA_SIG(nullptr, &bytes, der.size()), ECDSA_SIG_free);
        QByteArray raw(64, '\0');
        // The padding keeps the layout fixed: a 31-byte r gets one leading zero instead of leaving
        // its half short.
        BN_bn2binpad(ECDSA_SIG_get0_r(sig.get()), reinterpret_cast<unsigned char *>(raw.data()),
                     32);
        BN_bn2binpad(ECDSA_SIG_get0_s(sig.get()),
                     reinterpret_cast<unsigned char *>(raw.data()) + 32, 32);
        return raw;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};

// A negative size means the package's real size. Another value goes in as given, so a manifest can
// state a size that disagrees with its package while the hash still matches.
inline QByteArray manifestFor(const QString &version, const QByteArray &package,
                              const QString &file, qint64 size = -1)
{
    QJsonObject exe{
        {"file", file},
        {"sha256", QString::fromLatin1(
                       QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex())},
        {"size", size < 0 ? package.size() : size}};
    return QJsonDocument(QJsonObject{{"schema", 1},
                                     {"version", version},
                                     {"notes", "Faster calendar."},
                                     {"exe", exe}})
        .toJson();
}

// A plain HTTP server on 127.0.0.1 serving fixed bodies; the updater reaches it only through
// its test-only loopback setting.
class FileServer : public QTcpServer
{
public:
    // No port is given, so the system picks a free one and base() must be asked for it.
    FileServer() { listen(QHostAddress::LocalHost); }
    // Keyed by request path without the leading slash: base() + "a.zip" is looked up as "a.zip".
    QHash<QByteArray, QByteArray> files;
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()); }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            const QByteArray request = socket->readAll();
            // "GET /a.zip HTTP/1.1" splits into three parts; the second, less its slash, is the
            // key.
            const QByteArray path = request.split(' ').value(1).mid(1);
            const bool found = files.contains(path);
            const QByteArray body = files.value(path);
            socket->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                          QByteArray("Content-Length: ") + QByteArray::number(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body);
            // Closes after the pending bytes are written, so the reply isn't cut short.
            socket->disconnectFromHost();
        });
    }
};

struct ArchiveEntry
{
    QByteArray name;
    // The file's bytes or, for a symlink, the target path.
    QByteArray content;
    bool symlink = false;
};

inline QByteArray zipOf(const QList<ArchiveEntry> &entries)
{
    // The buffer can't grow while the writer holds its address, so room is reserved up front. Two
    // entries of 10 and 20 bytes get 1048576 + 1034 + 1044 = 1050654 bytes.
    qsizetype size = 1 << 20;
    for (const ArchiveEntry &e : entries)
        size += e.content.size() + 1024;
    QByteArray buffer(size, '\0');
    size_t used = 0;
    archive *writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_open_memory(writer, buffer.data(), buffer.size(), &used);
    for (const ArchiveEntry &e : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.constData());
        if (e.symlink) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.content.constData());
            archive_entry_set_perm(entry, 0777);
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0755);
            archive_entry_set_size(entry, e.content.size());
        }
        // A symlink's target travels with its header, so no data follows it.
        archive_write_header(writer, entry);
        if (!e.symlink)
            archive_write_data(writer, e.content.constData(), e.content.size());
        archive_entry_free(entry);
    }
    // Closing writes the zip's central directory, so `used` is final from here on and the buffer
    // can be trimmed.
    archive_write_close(writer);
    archive_write_free(writer);
    buffer.resize(int(used));
    return buffer;
}

} // namespace UpdateFixtures
