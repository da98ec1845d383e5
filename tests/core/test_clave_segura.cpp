#include "core/codec/ClaveSegura.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace tarnex;

namespace {
constexpr int Rapidas = 1000;   // few iterations: these tests check the form, not the cost
}

TEST(ClaveSegura, DigestAcceptsItsOwnTextOnly) {
    const QString d = cifra_clave("Secreto ñ1", Rapidas);
    EXPECT_TRUE(d.startsWith("$pbkdf2-sha256$1000$"));
    EXPECT_TRUE(es_clave_cifrada(d));
    EXPECT_FALSE(d.contains("Secreto"));
    EXPECT_TRUE(clave_coincide(d, "Secreto ñ1"));
    for (const char* otra : {"secreto ñ1", "Secreto ñ1 ", "", "Secreto n1"})
        EXPECT_FALSE(clave_coincide(d, QString::fromUtf8(otra))) << otra;
    // A fresh salt each time: two digests of one text differ, and each accepts it.
    const QString d2 = cifra_clave("Secreto ñ1", Rapidas);
    EXPECT_NE(d, d2);
    EXPECT_TRUE(clave_coincide(d2, "Secreto ñ1"));
    // The stored digest typed back is not the password.
    EXPECT_FALSE(clave_coincide(d, d));
}

TEST(ClaveSegura, DefaultDigestUsesTheStandardCost) {
    const QString d = cifra_clave("x");
    EXPECT_TRUE(d.startsWith("$pbkdf2-sha256$600000$"));
    EXPECT_TRUE(clave_coincide(d, "x"));
}

TEST(ClaveSegura, OldClearTextIsComparedExactly) {
    EXPECT_FALSE(es_clave_cifrada("Abc"));
    EXPECT_TRUE(clave_coincide("Abc", "Abc"));
    EXPECT_FALSE(clave_coincide("Abc", "abc"));
    EXPECT_FALSE(clave_coincide("Abc", "Abc "));
    EXPECT_FALSE(clave_coincide("Abc", ""));
    EXPECT_FALSE(clave_coincide("", ""));
}

TEST(ClaveSegura, MalformedDigestsMatchNothing) {
    const QString bueno = cifra_clave("k", Rapidas);
    const QStringList partes = bueno.split('$');   // "", "pbkdf2-sha256", it, sal, digesto
    const QString casos[] = {
        "$pbkdf2-sha256$",
        "$pbkdf2-sha256$1000$" + partes[3],                                   // no digest
        "$pbkdf2-sha256$999999999$" + partes[3] + "$" + partes[4],            // cost out of range
        "$pbkdf2-sha256$10$" + partes[3] + "$" + partes[4],                   // cost too low
        "$pbkdf2-sha256$1000$" + partes[3] + "$" + partes[4].left(10),         // short digest
        "$pbkdf2-sha256$1000$%%%$" + partes[4],                               // not base64
        "$pbkdf2-sha1$1000$" + partes[3] + "$" + partes[4],
        "$PBKDF2-SHA256$1000$" + partes[3] + "$" + partes[4],
        bueno.left(bueno.size() - 4),                                         // cut by the field
    };
    for (const QString& c : casos) {
        EXPECT_FALSE(es_clave_cifrada(c)) << c.toStdString();
        EXPECT_TRUE(tiene_forma_de_digesto(c)) << c.toStdString();
        EXPECT_FALSE(clave_coincide(c, "k"));
        // Typing the stored text back must not open it, as it would for a clear-text password.
        EXPECT_FALSE(clave_coincide(c, c)) << c.toStdString();
    }
    EXPECT_FALSE(tiene_forma_de_digesto("Abc"));
    EXPECT_FALSE(tiene_forma_de_digesto("pbkdf2-sha256$"));
}

TEST(ClaveSegura, AcceptedPasswordsAreRememberedForTheRunOnly) {
    olvida_claves_aceptadas();
    EXPECT_FALSE(clave_aceptada(ambito_empresa("02.MDB")));
    recuerda_clave_aceptada(ambito_empresa("02.mdb"));
    EXPECT_TRUE(clave_aceptada(ambito_empresa(" 02.MDB ")));
    EXPECT_TRUE(clave_aceptada(ambito_empresa("/x/y/02.MDB")));
    EXPECT_FALSE(clave_aceptada(ambito_empresa("03.MDB")));
    olvida_claves_aceptadas();
    EXPECT_FALSE(clave_aceptada(ambito_empresa("02.MDB")));
}
