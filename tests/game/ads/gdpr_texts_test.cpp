/*
 * Pins the wording of the consent panels and of the privacy button, language by language. Each
 * function under test takes a language name, the panel ones also the two addresses, and returns
 * finished text with the links already in it. The tests are tables of literal results compared in
 * full, so a change of wording, punctuation, colour or spacing has to be made here as well. No
 * state is shared between them, and they can run in any order.
 */
#include "game/ads/gdpr_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using FenraStudio::FenraLibs::GDPR::CustomPanelTexts;
using FenraStudio::FenraLibs::GDPR::GdprPanelTexts;
using FenraStudio::FenraLibs::GDPR::PrivacyButtonLabel;
using FenraStudio::FenraLibs::GDPR::RegionPanelTexts;

// The two addresses differ, so a sentence that swaps its links does not match. They also appear
// written out in the expected sentences below, so a change here has to be repeated there.
constexpr const char* kTerms = "https://example.test/terms.html";
constexpr const char* kPrivacy = "https://example.test/privacy.html";

// One table row: the language name handed to the function and the complete set of texts it must
// return. The braces of a row fill GdprPanelTexts in the order of its fields: header, accept
// label, do-not-sell label, description.
struct Expected {
  // The name is matched as text. "Japanese" and "Unknown" are in the custom table because they
  // have no row of their own and so take the English one.
  const char* language;
  GdprPanelTexts texts;
};

// Compares field by field rather than the whole struct, so a failure names the text that differs.
// The checks are EXPECTs, so a wrong header does not hide a wrong description. A field added to
// GdprPanelTexts needs a line here, or it goes unchecked.
void ExpectTexts(const GdprPanelTexts& actual, const GdprPanelTexts& expected) {
  EXPECT_EQ(actual.header, expected.header);
  EXPECT_EQ(actual.accept, expected.accept);
  EXPECT_EQ(actual.doNotSell, expected.doNotSell);
  // The description is compared with its markup. That covers the order of the links, the colour
  // inside each link tag, and whether the closing full stop belongs to the link: it does in
  // French, Italian and Polish, for example, while in Vietnamese it ends the sentence outside the
  // link, and in English and Turkish there is none.
  EXPECT_EQ(actual.description, expected.description);
}

// Every row of the custom panel, whole; a language without a row (and the platform's "Unknown")
// reads English.
TEST(GdprTextsTest, CustomPanelTextsInEveryLanguage) {
  // clang-format off
  const Expected cases[] = {
      {"Czech",
       {"Zdravíme!", "PŘIJMOUT A POKRAČOVAT", "Neprodávat/sdílet/cílit na mé osobní údaje",
        "Kliknutím na tlačítko „Přijmout a pokračovat“ souhlasíte s tím, že jste si přečetli naše <link=\"https://example.test/terms.html\"><color=#E54C5D>Podmínky používání</color></link> a <link=\"https://example.test/privacy.html\"><color=#E54C5D>Osobní údaje</color></link> a souhlasíte s nimi."}},
      {"French",
       {"Bienvenue !", "ACCEPTER ET CONTINUER", "Ne pas vendre/partager/cibler mes informations personnelles",
        "En touchant Accepter et continuer, vous confirmez que vous avez lu et que vous acceptez nos <link=\"https://example.test/terms.html\"><color=#E54C5D>conditions d’utilisation</color></link> et notre <link=\"https://example.test/privacy.html\"><color=#E54C5D>politique de confidentialité.</color></link>"}},
      {"German",
       {"Herzlich willkommen!", "AKZEPTIEREN UND FORTFAHREN", "Meine persönlichen Informationen nicht verkaufen/teilen/zielen",
        "Indem du auf „Akzeptieren und fortfahren“ tippst, bestätigst du, dass du unsere <link=\"https://example.test/terms.html\"><color=#E54C5D>Nutzungsbedingungen</color></link> und <link=\"https://example.test/privacy.html\"><color=#E54C5D>Datenschutzerklärung</color></link> akzeptierst."}},
      {"Indonesian",
       {"Selamat datang!", "TERIMA DAN LANJUTKAN", "Jangan menjual/membagikan/menarget informasi pribadi saya",
        "Dengan menekan tombol Terima dan Lanjutkan, Anda mengonfirmasi bahwa Anda telah meninjau dan menerima <link=\"https://example.test/terms.html\"><color=#E54C5D>Syarat Penggunaan</color></link> dan <link=\"https://example.test/privacy.html\"><color=#E54C5D>Kebijakan Privasi.</color></link>"}},
      {"Italian",
       {"Ti diamo il benvenuto!", "ACCETTA E CONTINUA", "Non vendere/condividere/mirare le mie informazioni personali",
        "Toccando Accetta e Continua, confermi di aver letto e accettato le nostre <link=\"https://example.test/terms.html\"><color=#E54C5D>Condizioni di Utilizzo</color></link> e <link=\"https://example.test/privacy.html\"><color=#E54C5D>Normativa sulla Privacy.</color></link>"}},
      {"Polish",
       {"Witaj!", "ZAAKCEPTUJ I KONTYNUUJ", "Nie sprzedawać/dzielić się/docierać do moich danych osobowych",
        "Naciskając przycisk Zaakceptuj i kontynuuj, potwierdzasz, że znasz i wyrażasz zgodę na nasze <link=\"https://example.test/terms.html\"><color=#E54C5D>Warunki użytkowania</color></link> oraz <link=\"https://example.test/privacy.html\"><color=#E54C5D>Politykę prywatności.</color></link>"}},
      {"Portuguese",
       {"Bem-vindo!", "ACEITAR E CONTINUAR", "Não vender/compartilhar/direcionar minhas informações pessoais",
        "Ao clicar em Aceitar e Continuar, você confirma que leu e aceitou nossos <link=\"https://example.test/terms.html\"><color=#E54C5D>Termos de Uso</color></link> e <link=\"https://example.test/privacy.html\"><color=#E54C5D>Política de Privacidade.</color></link>"}},
      {"Russian",
       {"Добро пожаловать!", "ПРИНЯТЬ И ПРОДОЛЖИТЬ", "Не продавать/разглашать/нацеливать мои личные данные",
        "Нажав принять и продолжить, вы подтверждаете что ознакомились и согласились с нашими <link=\"https://example.test/terms.html\"><color=#E54C5D>Условиями использования</color></link> и <link=\"https://example.test/privacy.html\"><color=#E54C5D>Политикой конфиденциальности.</color></link>"}},
      {"Spanish",
       {"¡Te damos la bienvenida!", "ACEPTAR Y CONTINUAR", "No vender/compartir/dirigir mi información personal",
        "Al tocar Aceptar y continuar, confirmas que leíste y aceptaste nuestros <link=\"https://example.test/terms.html\"><color=#E54C5D>Términos de uso</color></link> y nuestra <link=\"https://example.test/privacy.html\"><color=#E54C5D>Política de privacidad.</color></link>"}},
      {"Turkish",
       {"Hoş geldiniz!", "KABUL ET VE DEVAM ET", "Kişisel bilgilerimi satma/paylaşma/kullanma",
        "Kabul Et ve Devam Et'e tıklayarak, incelediğinizi ve kabul ettiğinizi onaylamış oluyorsunuz.<link=\"https://example.test/terms.html\"><color=#E54C5D>Kullanım Şartları</color></link> ve <link=\"https://example.test/privacy.html\"><color=#E54C5D>Gizlilik Politikası</color></link>"}},
      {"Vietnamese",
       {"Xin chào!", "CHẤP NHẬN VÀ TIẾP TỤC", "Không bán/chia sẻ/nhắm mục tiêu thông tin cá nhân của tôi",
        "Bằng cách nhấn vào Chấp nhận và Tiếp tục, bạn xác nhận rằng mình đã xem và chấp nhận <link=\"https://example.test/terms.html\"><color=#E54C5D>Điều khoản Sử dụng</color></link> và <link=\"https://example.test/privacy.html\"><color=#E54C5D>Chính sách Bảo mật</color></link> của chúng tôi."}},
      {"English",
       {"Welcome!", "ACCEPT AND CONTINUE", "Do not sell/share/target my personal information",
        "By tapping Accept and Continue, you are confirming that you reviewed and accepted our <link=\"https://example.test/terms.html\"><color=#E54C5D>Terms of Use</color></link> and <link=\"https://example.test/privacy.html\"><color=#E54C5D>Privacy Policy</color></link>"}},
      {"Japanese",
       {"Welcome!", "ACCEPT AND CONTINUE", "Do not sell/share/target my personal information",
        "By tapping Accept and Continue, you are confirming that you reviewed and accepted our <link=\"https://example.test/terms.html\"><color=#E54C5D>Terms of Use</color></link> and <link=\"https://example.test/privacy.html\"><color=#E54C5D>Privacy Policy</color></link>"}},
      {"Unknown",
       {"Welcome!", "ACCEPT AND CONTINUE", "Do not sell/share/target my personal information",
        "By tapping Accept and Continue, you are confirming that you reviewed and accepted our <link=\"https://example.test/terms.html\"><color=#E54C5D>Terms of Use</color></link> and <link=\"https://example.test/privacy.html\"><color=#E54C5D>Privacy Policy</color></link>"}},
  };
  // clang-format on
  for (const auto& c : cases) {
    // ExpectTexts reports its own lines, which are the same for every row, so the language has to
    // come from this trace.
    SCOPED_TRACE(c.language);
    // The custom panel colours its links #E54C5D and fills the do-not-sell label in every
    // language, the English fallback included. Turkish has its own texts here, unlike in the
    // region panel.
    ExpectTexts(CustomPanelTexts(c.language, kTerms, kPrivacy), c.texts);
  }
}

// The region panel: English for Turkish, the French header with a no-break space, no do-not-sell
// label, green links.
TEST(GdprTextsTest, RegionPanelTextsDifferFromTheCustomPanelsWhereTheyShould) {
  // clang-format off
  const Expected cases[] = {
      {"Turkish",
       {"Welcome!", "ACCEPT AND CONTINUE", "",
        "By tapping Accept and Continue, you are confirming that you reviewed and accepted our <link=\"https://example.test/terms.html\"><color=#5FBB46>Terms of Use</color></link> and <link=\"https://example.test/privacy.html\"><color=#5FBB46>Privacy Policy</color></link>"}},
      {"French",
       {"Bienvenue\u00A0!", "ACCEPTER ET CONTINUER", "",
        "En touchant Accepter et continuer, vous confirmez que vous avez lu et que vous acceptez nos <link=\"https://example.test/terms.html\"><color=#5FBB46>conditions d’utilisation</color></link> et notre <link=\"https://example.test/privacy.html\"><color=#5FBB46>politique de confidentialité.</color></link>"}},
      {"Vietnamese",
       {"Xin chào!", "CHẤP NHẬN VÀ TIẾP TỤC", "",
        "Bằng cách nhấn vào Chấp nhận và Tiếp tục, bạn xác nhận rằng mình đã xem và chấp nhận <link=\"https://example.test/terms.html\"><color=#5FBB46>Điều khoản Sử dụng</color></link> và <link=\"https://example.test/privacy.html\"><color=#5FBB46>Chính sách Bảo mật</color></link> của chúng tôi."}},
      {"Czech",
       {"Zdravíme!", "PŘIJMOUT A POKRAČOVAT", "",
        "Kliknutím na tlačítko „Přijmout a pokračovat“ souhlasíte s tím, že jste si přečetli naše <link=\"https://example.test/terms.html\"><color=#5FBB46>Podmínky používání</color></link> a <link=\"https://example.test/privacy.html\"><color=#5FBB46>Osobní údaje</color></link> a souhlasíte s nimi."}},
      {"Spanish",
       {"¡Te damos la bienvenida!", "ACEPTAR Y CONTINUAR", "",
        "Al tocar Aceptar y continuar, confirmas que leíste y aceptaste nuestros <link=\"https://example.test/terms.html\"><color=#5FBB46>Términos de uso</color></link> y nuestra <link=\"https://example.test/privacy.html\"><color=#5FBB46>Política de privacidad.</color></link>"}},
      {"Greek",
       {"Welcome!", "ACCEPT AND CONTINUE", "",
        "By tapping Accept and Continue, you are confirming that you reviewed and accepted our <link=\"https://example.test/terms.html\"><color=#5FBB46>Terms of Use</color></link> and <link=\"https://example.test/privacy.html\"><color=#5FBB46>Privacy Policy</color></link>"}},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The rows are a selection: Turkish and French because they differ from the custom panel in
    // more than colour, three languages whose wording is shared with it, and Greek for the
    // fallback to English.
    SCOPED_TRACE(c.language);
    // The same two addresses as for the custom panel, so what differs between the tables comes
    // from the function. The do-not-sell label is expected to be empty, not to fall back to
    // English, and the links are #5FBB46 instead of #E54C5D.
    ExpectTexts(RegionPanelTexts(c.language, kTerms, kPrivacy), c.texts);
  }
}

// The missing space is part of the expected text. The full table already covers it, but a long
// sentence hides such a detail, so it has a test of its own that fails with a clear meaning if
// someone tidies the sentence.
TEST(GdprTextsTest, TurkishSentenceHasNoSpaceBeforeTheTermsLink) {
  const std::string description = CustomPanelTexts("Turkish", kTerms, kPrivacy).description;
  // Looks for the full stop directly followed by the tag. With a space between them the search
  // finds nothing and the whole sentence is printed.
  EXPECT_NE(description.find("oluyorsunuz.<link="), std::string::npos) << description;
}

TEST(GdprTextsTest, PrivacyButtonLabelInEveryLanguage) {
  // The privacy button has its own table of labels. It covers the same languages as the custom
  // panel, so Turkish is translated here too, and a language without a row reads "Privacy
  // Settings".
  const std::pair<const char*, const char*> cases[] = {
      {"Czech", "Nastavení soukromí"},
      {"French", "Paramètres de confidentialité"},
      {"German", "Datenschutzeinstellungen"},
      {"Indonesian", "Pengaturan Privasi"},
      {"Italian", "Impostazioni privacy"},
      {"Polish", "Ustawienia prywatności"},
      {"Portuguese", "Configurações de privacidade"},
      {"Russian", "Настройки конфиденциальности"},
      {"Spanish", "Configuración de privacidad"},
      {"Turkish", "Gizlilik Ayarları"},
      {"Vietnamese", "Cài đặt quyền riêng tư "},
      {"English", "Privacy Settings"},
      {"Japanese", "Privacy Settings"},
      {"Unknown", "Privacy Settings"},
  };
  // The language is added to the message because the loop sets no trace; without it a failure
  // would show two labels but not the row they belong to.
  for (const auto& [language, label] : cases) EXPECT_EQ(PrivacyButtonLabel(language), label) << language;
  // The table compares the same space, but it is easy to miss in a quoted string. back() needs a
  // label that is not empty, which the Vietnamese row gives.
  EXPECT_EQ(PrivacyButtonLabel("Vietnamese").back(), ' ') << "the Vietnamese label ends with a space";
}

}  // namespace
