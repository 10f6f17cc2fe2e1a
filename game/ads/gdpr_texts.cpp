/*
 * Builds the wording of two privacy panels and a privacy button from fixed tables with one row per
 * language. A language name, such as the one PanelLanguageName reports, picks the row, and a name
 * without a row gets the English one. The row's sentence pieces are then joined around two link
 * tags that carry the terms and privacy addresses in the panel's colour. The region panel uses the
 * same rows, with changes for Turkish, for the French header and for the do-not-sell label. The
 * tables are constant and each call builds new strings, so calls do not affect one another.
 */
#include "game/ads/gdpr_texts.h"

#include "platform/device.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace FenraStudio::FenraLibs::GDPR {
namespace {

// The link colours go into the colour tag as written, so they keep the hash and six hex digits.
constexpr std::string_view kCustomLinkColor = "#E54C5D";
constexpr std::string_view kRegionLinkColor = "#5FBB46";
// Also a lookup key: it must equal the language field of the English row in both tables, or the
// fallback finds nothing.
constexpr std::string_view kEnglishName = "English";
// The region panel's French header: a no-break space (U+00A0) before the "!".
constexpr std::string_view kRegionFrenchHeader = "Bienvenue\u00A0!";

// One language's row: the header, the accept and do-not-sell labels, and the sentence's pieces
// (opening, terms link text, joining, privacy link text, closing; the closing may be empty).
struct Row {
  // Compared letter for letter with the requested name, so it has to be spelled the way
  // Device::LanguageName spells it: "Portuguese", not "pt".
  std::string_view language;
  std::string_view header;
  std::string_view accept;
  std::string_view doNotSell;
  // The pieces are joined exactly as written, so a space next to a link has to be part of the
  // piece beside it.
  std::string_view opening;
  std::string_view terms;
  std::string_view joining;
  // All of this text is clickable, including a full stop at its end, as in the French and Polish
  // rows.
  std::string_view privacy;
  // Empty where the sentence ends with the privacy link; the German row needs " akzeptierst."
  // after it.
  std::string_view closing;
};

// clang-format off
constexpr std::array kRows{
    Row{"Czech",
        "Zdravíme!",
        "PŘIJMOUT A POKRAČOVAT",
        "Neprodávat/sdílet/cílit na mé osobní údaje",
        "Kliknutím na tlačítko „Přijmout a pokračovat“ souhlasíte s tím, že jste si přečetli naše ",
        "Podmínky používání",
        " a ",
        "Osobní údaje",
        " a souhlasíte s nimi."},
    Row{"French",
        "Bienvenue !",
        "ACCEPTER ET CONTINUER",
        "Ne pas vendre/partager/cibler mes informations personnelles",
        "En touchant Accepter et continuer, vous confirmez que vous avez lu et que vous acceptez nos ",
        "conditions d’utilisation",
        " et notre ",
        "politique de confidentialité.",
        ""},
    Row{"German",
        "Herzlich willkommen!",
        "AKZEPTIEREN UND FORTFAHREN",
        "Meine persönlichen Informationen nicht verkaufen/teilen/zielen",
        "Indem du auf „Akzeptieren und fortfahren“ tippst, bestätigst du, dass du unsere ",
        "Nutzungsbedingungen",
        " und ",
        "Datenschutzerklärung",
        " akzeptierst."},
    Row{"Indonesian",
        "Selamat datang!",
        "TERIMA DAN LANJUTKAN",
        "Jangan menjual/membagikan/menarget informasi pribadi saya",
        "Dengan menekan tombol Terima dan Lanjutkan, Anda mengonfirmasi bahwa Anda telah meninjau dan menerima ",
        "Syarat Penggunaan",
        " dan ",
        "Kebijakan Privasi.",
        ""},
    Row{"Italian",
        "Ti diamo il benvenuto!",
        "ACCETTA E CONTINUA",
        "Non vendere/condividere/mirare le mie informazioni personali",
        "Toccando Accetta e Continua, confermi di aver letto e accettato le nostre ",
        "Condizioni di Utilizzo",
        " e ",
        "Normativa sulla Privacy.",
        ""},
    Row{"Polish",
        "Witaj!",
        "ZAAKCEPTUJ I KONTYNUUJ",
        "Nie sprzedawać/dzielić się/docierać do moich danych osobowych",
        "Naciskając przycisk Zaakceptuj i kontynuuj, potwierdzasz, że znasz i wyrażasz zgodę na nasze ",
        "Warunki użytkowania",
        " oraz ",
        "Politykę prywatności.",
        ""},
    Row{"Portuguese",
        "Bem-vindo!",
        "ACEITAR E CONTINUAR",
        "Não vender/compartilhar/direcionar minhas informações pessoais",
        "Ao clicar em Aceitar e Continuar, você confirma que leu e aceitou nossos ",
        "Termos de Uso",
        " e ",
        "Política de Privacidade.",
        ""},
    Row{"Russian",
        "Добро пожаловать!",
        "ПРИНЯТЬ И ПРОДОЛЖИТЬ",
        "Не продавать/разглашать/нацеливать мои личные данные",
        "Нажав принять и продолжить, вы подтверждаете что ознакомились и согласились с нашими ",
        "Условиями использования",
        " и ",
        "Политикой конфиденциальности.",
        ""},
    Row{"Spanish",
        "¡Te damos la bienvenida!",
        "ACEPTAR Y CONTINUAR",
        "No vender/compartir/dirigir mi información personal",
        "Al tocar Aceptar y continuar, confirmas que leíste y aceptaste nuestros ",
        "Términos de uso",
        " y nuestra ",
        "Política de privacidad.",
        ""},
    Row{"Turkish",
        "Hoş geldiniz!",
        "KABUL ET VE DEVAM ET",
        "Kişisel bilgilerimi satma/paylaşma/kullanma",
        "Kabul Et ve Devam Et'e tıklayarak, incelediğinizi ve kabul ettiğinizi onaylamış oluyorsunuz.",
        "Kullanım Şartları",
        " ve ",
        "Gizlilik Politikası",
        ""},
    Row{"Vietnamese",
        "Xin chào!",
        "CHẤP NHẬN VÀ TIẾP TỤC",
        "Không bán/chia sẻ/nhắm mục tiêu thông tin cá nhân của tôi",
        "Bằng cách nhấn vào Chấp nhận và Tiếp tục, bạn xác nhận rằng mình đã xem và chấp nhận ",
        "Điều khoản Sử dụng",
        " và ",
        "Chính sách Bảo mật",
        " của chúng tôi."},
    Row{"English",
        "Welcome!",
        "ACCEPT AND CONTINUE",
        "Do not sell/share/target my personal information",
        "By tapping Accept and Continue, you are confirming that you reviewed and accepted our ",
        "Terms of Use",
        " and ",
        "Privacy Policy",
        ""},
};
// clang-format on

struct ButtonLabel {
  // Follows the same spelling rule as Row's language, since EntryFor searches both tables.
  std::string_view language;
  std::string_view label;
};

// clang-format off
constexpr std::array kPrivacyButtonLabels{
    ButtonLabel{"Czech", "Nastavení soukromí"},
    ButtonLabel{"French", "Paramètres de confidentialité"},
    ButtonLabel{"German", "Datenschutzeinstellungen"},
    ButtonLabel{"Indonesian", "Pengaturan Privasi"},
    ButtonLabel{"Italian", "Impostazioni privacy"},
    ButtonLabel{"Polish", "Ustawienia prywatności"},
    ButtonLabel{"Portuguese", "Configurações de privacidade"},
    ButtonLabel{"Russian", "Настройки конфиденциальности"},
    ButtonLabel{"Spanish", "Configuración de privacidad"},
    ButtonLabel{"Turkish", "Gizlilik Ayarları"},
    // The trailing space is part of the label.
    ButtonLabel{"Vietnamese", "Cài đặt quyền riêng tư "},
    ButtonLabel{"English", "Privacy Settings"},
};
// clang-format on

// The language's entry of a table whose rows name their language, else its English one.
template <class Table>
const auto& EntryFor(const Table& table, std::string_view languageName) {
  // Given a name, returns the test for that name, so the search for the language and the search
  // for English share one comparison.
  const auto matches = [](std::string_view name) {
    return [name](const auto& entry) { return entry.language == name; };
  };
  auto found = std::find_if(table.begin(), table.end(), matches(languageName));
  if (found == table.end()) found = std::find_if(table.begin(), table.end(), matches(kEnglishName));
  // Not checked against the end, so a table passed here must have an English entry. The result
  // refers into the table, which has to outlive it.
  return *found;
}

GdprPanelTexts Texts(const Row& row, std::string_view linkColor, const std::string& termsUrl,
                     const std::string& privacyUrl) {
  // Fills every text from the row, the do-not-sell label included; a panel without that choice
  // clears it afterwards.
  GdprPanelTexts texts;
  texts.header = row.header;
  texts.accept = row.accept;
  texts.doNotSell = row.doNotSell;
  // The views are turned into strings first because + does not join a string and a string_view.
  // For English this gives the opening, "Terms of Use" as a link, " and ", then "Privacy Policy"
  // as a link, with nothing after it.
  texts.description = std::string(row.opening) + LinkTag(termsUrl, linkColor, row.terms) + std::string(row.joining) +
                      LinkTag(privacyUrl, linkColor, row.privacy) + std::string(row.closing);
  return texts;
}

}  // namespace

std::string LinkTag(const std::string& address, std::string_view color, std::string_view text) {
  // The colour tag sits inside the link tag, so the whole coloured text belongs to the link. The
  // address is placed between double quotes unchanged and must not contain one.
  return fmt::format("<link=\"{}\"><color={}>{}</color></link>", address, color, text);
}

GdprPanelTexts CustomPanelTexts(std::string_view languageName, const std::string& termsUrl,
                                const std::string& privacyUrl) {
  // Uses the row as it stands, so Turkish stays Turkish here and the do-not-sell label is kept.
  return Texts(EntryFor(kRows, languageName), kCustomLinkColor, termsUrl, privacyUrl);
}

GdprPanelTexts RegionPanelTexts(std::string_view languageName, const std::string& termsUrl,
                                const std::string& privacyUrl) {
  // The region panel has no Turkish texts.
  const std::string_view language = languageName == "Turkish" ? kEnglishName : languageName;
  // Looks up the replaced name: "Turkish" arrives here as "English", and so every text of the
  // panel is English, not just some of them.
  GdprPanelTexts texts = Texts(EntryFor(kRows, language), kRegionLinkColor, termsUrl, privacyUrl);
  // Replaced on the finished copy, so the shared French row still gives the custom panel its own
  // header.
  if (language == "French") texts.header = kRegionFrenchHeader;
  // GdprScript fills only a header, a description and an accept label, so the row's do-not-sell
  // text is dropped.
  texts.doNotSell.clear();
  return texts;
}

std::string PrivacyButtonLabel(std::string_view languageName) {
  // Copied into a string of its own, so the caller holds no view into the table.
  return std::string(EntryFor(kPrivacyButtonLabels, languageName).label);
}

std::string PanelLanguageName() {
  const Platform::Device* device = Platform::Device::Current();
  // Without a device the name is that of English. A device language that has no row, such as
  // Japanese, also ends up as English, but only later, in EntryFor.
  return Platform::Device::LanguageName(device != nullptr ? device->SystemLanguage() : Platform::Device::kEnglish);
}

}  // namespace FenraStudio::FenraLibs::GDPR
