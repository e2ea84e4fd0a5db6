// A known-answer test of the ciphers the engine implements itself, run where
// a file it encrypted is about to be let out.
#pragma once

namespace ostrinel {

// True when AES-128 (both directions) and RC4 give their published known
// answers (FIPS-197 appendix C.1, RFC 6229) in this build. A cipher whose
// encryption and decryption share a fault reads its own output back
// unchanged, so a check that reloads a written file cannot see it; only a
// known answer can. Computed once, on the first call; safe from any thread.
bool OwnCiphersPassKnownAnswers();

}  // namespace ostrinel
