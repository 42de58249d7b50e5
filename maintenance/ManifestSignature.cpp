/*
 * Decides whether a manifest carries a valid ECDSA P-256 signature, with libcrypto opened at run
 * time. verify() loads the library, reads the key, then brings the signature to one form: Base64
 * text, to raw r||s through toRawSignature(), to freshly encoded DER through rawToStrictDer().
 * Only that re-encoded signature reaches OpenSSL, whichever form came in. Each step reports
 * failure by an empty array or a null pointer, and verify() turns each of these into false.
 */
#include "maintenance/ManifestSignature.h"

#include "maintenance/OnDemandLibrary.h"

#include <openssl/bn.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <QDebug>

#include <memory>

namespace ManifestSignature {

namespace {

// libcrypto's functions, resolved when the first manifest is checked.
#define TANDRY_CRYPTO_FUNCTIONS(X)                                                                 \
    X(ECDSA_SIG_new)                                                                               \
    X(ECDSA_SIG_free)                                                                              \
    X(ECDSA_SIG_set0)                                                                              \
    X(BN_bin2bn)                                                                                   \
    X(BN_free)                                                                                     \
    X(i2d_ECDSA_SIG)                                                                               \
    X(CRYPTO_free)                                                                                 \
    X(d2i_PUBKEY)                                                                                  \
    X(EVP_PKEY_free)                                                                               \
    X(EVP_MD_CTX_new)                                                                              \
    X(EVP_MD_CTX_free)                                                                             \
    X(EVP_DigestVerifyInit)                                                                        \
    X(EVP_DigestVerify)                                                                            \
    X(EVP_sha256)

// One pointer per listed function, named like the symbol and typed from the OpenSSL header. A new
// libcrypto call needs an entry in the list above, or it has no member here.
struct Crypto
{
    TANDRY_CRYPTO_FUNCTIONS(TANDRY_DECLARE_FUNCTION)
};

// Expands to true && resolve(...) && ..., so the first missing symbol ends the chain and the whole
// library counts as unavailable.
bool resolveCrypto(QLibrary &library, Crypto &functions)
{
    return true TANDRY_CRYPTO_FUNCTIONS(TANDRY_RESOLVE_FUNCTION);
}

// The outcome is kept for the life of the process, a failed load included: it isn't tried again.
const Crypto *cryptoLibrary()
{
    return OnDemandLibrary::load<Crypto>("crypto", TANDRY_LIBCRYPTO_SOVERSION, resolveCrypto);
}

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Cuts the ends only; text made up of spaces alone comes back empty.
QByteArray trimmedAscii(const QByteArray &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isAsciiSpace(text.at(begin)))
        ++begin;
    while (end > begin && isAsciiSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Drops leading zero bytes beyond 32, pads short values; empty when it can't be 32 bytes.
QByteArray toFixed32(QByteArray value)
{
    // A DER INTEGER is signed, so a 32-byte number with its top bit set arrives as 33 bytes with a
    // zero in front. Small numbers arrive shorter: 31 bytes get one zero put back.
    while (value.size() > 32 && value.at(0) == '\0')
        value.remove(0, 1);
    if (value.size() > 32)
        return {};
    return QByteArray(32 - value.size(), '\0') + value;
}

// Reads 30, length, 02, n, r, 02, m, s. With n = 33, r starts at 4, the second tag is at 37, m at
// 38 and s at 39, so m = 32 needs 71 bytes. The first four bytes are read unchecked;
// toRawSignature() lets nothing shorter than 8 through.
QByteArray derToRaw(const QByteArray &s)
{
    // A plain char may be signed, which would turn bytes from 0x80 up into negative lengths.
    const auto byte = [&s](qsizetype i) { return static_cast<unsigned char>(s.at(i)); };
    if (byte(0) != 0x30 || byte(2) != 0x02)
        return {};
    const int n = byte(3);
    if (n == 0 || s.size() < n + 4)
        return {};
    const QByteArray r = s.mid(4, n);
    // The size test must come first: it covers both the tag at n + 4 and the length at n + 5.
    if (s.size() < n + 6 || byte(n + 4) != 0x02)
        return {};
    const int m = byte(n + 5);
    if (m == 0 || s.size() < n + m + 6)
        return {};
    const QByteArray fixedR = toFixed32(r);
    const QByteArray fixedS = toFixed32(s.mid(n + 6, m));
    if (fixedR.isEmpty() || fixedS.isEmpty())
        return {};
    return fixedR + fixedS;
}

// OpenSSL takes DER only; build a strict one from r and s.
QByteArray rawToStrictDer(const Crypto &c, const QByteArray &raw)
{
    std::unique_ptr<ECDSA_SIG, decltype(&::ECDSA_SIG_free)> sig(c.ECDSA_SIG_new(),
                                                                c.ECDSA_SIG_free);
    BIGNUM *r = c.BN_bin2bn(reinterpret_cast<const unsigned char *>(raw.constData()), 32, nullptr);
    BIGNUM *s =
        c.BN_bin2bn(reinterpret_cast<const unsigned char *>(raw.constData()) + 32, 32, nullptr);
    // ECDSA_SIG_set0 takes ownership of r and s only when it succeeds. Until then they are freed
    // by hand, afterwards by sig. BN_free accepts null, so one branch serves each failure.
    if (!sig || !r || !s || c.ECDSA_SIG_set0(sig.get(), r, s) != 1) {
        c.BN_free(r);
        c.BN_free(s);
        return {};
    }
    // A null pointer makes i2d_ECDSA_SIG allocate the buffer itself. It is copied and then
    // released with CRYPTO_free, the function behind the OPENSSL_free macro, which has no symbol
    // to resolve.
    unsigned char *der = nullptr;
    const int length = c.i2d_ECDSA_SIG(sig.get(), &der);
    if (length <= 0)
        return {};
    QByteArray result(reinterpret_cast<const char *>(der), length);
    c.CRYPTO_free(der, OPENSSL_FILE, OPENSSL_LINE);
    return result;
}

// The caller owns the returned key. After the prefix come exactly 65 bytes: 0x04, the mark of an
// uncompressed point, and two coordinates of 32 bytes. Another curve or a compressed point is
// refused before OpenSSL parses anything.
EVP_PKEY *readP256Key(const Crypto &c, const QByteArray &publicKeyBase64)
{
    const QByteArray key = QByteArray::fromBase64(publicKeyBase64);
    const QByteArray prefix = QByteArray::fromHex(kP256KeyPrefixHex);
    if (key.size() != prefix.size() + 65 || !key.startsWith(prefix) ||
        static_cast<unsigned char>(key.at(prefix.size())) != 0x04)
        return nullptr;
    // d2i_PUBKEY moves the pointer it is given, hence a separate variable.
    const auto *bytes = reinterpret_cast<const unsigned char *>(key.constData());
    return c.d2i_PUBKEY(nullptr, &bytes, key.size());
}

} // namespace

QByteArray toRawSignature(const QByteArray &decoded)
{
    // Length alone marks the raw form, and it is tested before any DER is read.
    if (decoded.size() == 64)
        return decoded;
    // The smallest DER form has 8 bytes: a two-byte header and two one-byte INTEGERs of three
    // bytes each.
    if (decoded.size() <= 7)
        return {};
    return derToRaw(decoded);
}

bool verify(const QByteArray &manifest, const QByteArray &signatureText,
            const QByteArray &publicKeyBase64)
{
    const Crypto *library = cryptoLibrary();
    if (!library) {
        qWarning() << "ManifestSignature: the system's libcrypto can't be loaded";
        return false;
    }
    const Crypto &c = *library;
    std::unique_ptr<EVP_PKEY, decltype(&::EVP_PKEY_free)> key(readP256Key(c, publicKeyBase64),
                                                              c.EVP_PKEY_free);
    if (!key)
        return false;
    const QByteArray raw = toRawSignature(QByteArray::fromBase64(trimmedAscii(signatureText)));
    if (raw.isEmpty())
        return false;
    const QByteArray der = rawToStrictDer(c, raw);
    if (der.isEmpty())
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&::EVP_MD_CTX_free)> context(c.EVP_MD_CTX_new(),
                                                                      c.EVP_MD_CTX_free);
    // The context does the SHA-256 hashing, so the call below gets the manifest bytes themselves
    // and not their digest.
    if (!context ||
        c.EVP_DigestVerifyInit(context.get(), nullptr, c.EVP_sha256(), nullptr, key.get()) != 1)
        return false;
    // Only 1 means valid; 0 is a bad signature and a negative value an error.
    return c.EVP_DigestVerify(
               context.get(), reinterpret_cast<const unsigned char *>(der.constData()), der.size(),
               reinterpret_cast<const unsigned char *>(manifest.constData()), manifest.size()) == 1;
}

} // namespace ManifestSignature
