#pragma once

#include <QByteArray>

// Checks the detached signature of the update manifest: an ECDSA P-256 signature over the
// SHA-256 digest of the manifest bytes exactly as served, given as raw r||s (64 bytes) or as a
// DER SEQUENCE of two INTEGERs, in Base64 text.
namespace ManifestSignature {

// The fixed start of every DER SubjectPublicKeyInfo of a P-256 key (RFC 5480), as hex.
inline constexpr const char *kP256KeyPrefixHex =
    "3059301306072a8648ce3d020106082a8648ce3d030107034200";

// r||s, 64 bytes, or empty when the decoded signature has neither accepted form.
QByteArray toRawSignature(const QByteArray &decoded);

// True only when the key is a well-formed P-256 key and the signature verifies.
bool verify(const QByteArray &manifest, const QByteArray &signatureText,
            const QByteArray &publicKeyBase64);

} // namespace ManifestSignature
