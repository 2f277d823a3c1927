/*
 * Supplies one table of named sample strings that exercise text shaping and direction:
 * right-to-left and mixed runs, combining marks, joined emoji, tabs and a line break.
 */
#pragma once

// Text in every script the text tests use, each on one line unless it says otherwise.
#include <QString>

#include <vector>

// `name` also says when a text spans more than one line; code that lays out single lines must
// split such a text first.
struct ScriptText {
    const char* name;
    QString text;
};

inline const std::vector<ScriptText>& scriptTexts() {
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid. Adjacent literals within an entry join into one string without a line break.
    static const std::vector<ScriptText> texts = {
        {"Latin with punctuation", QStringLiteral("The quick, brown fox-jumps; over 12.5 dogs.")},
        {"Arabic", QStringLiteral("مرحبا بالعالم، "
                                  "كيف حالك؟")},
        {"Hebrew then Latin", QStringLiteral("שלום עולם abc")},
        {"Latin, digits and Arabic", QStringLiteral("Order 123 للعميل أحمد in 2024")},
        {"Persian with a ZWNJ", QStringLiteral("می‌خواهم x‏y")},
        {"Devanagari", QStringLiteral("क्षि नमस्ते "
                                      "हिन्दी")},
        {"Thai", QStringLiteral("น้ำภาษาไทยง่าย")},
        {"combining marks", QStringLiteral("é ạ̈ Z̵̶x")},
        {"ZWJ emoji and a skin tone", QStringLiteral("A👩‍👩‍👧‍👦B "
                                                     "🏳️‍🌈 👍🏽")},
        {"flags", QStringLiteral("🇩🇪🇫🇷🇯🇵 x")},
        {"CJK", QStringLiteral("中文字符，日本語のテキスト。"
                               "한국어")},
        {"tabs", QStringLiteral("a\tbb\t\tc d")},
        {"two lines, the second right to left", QStringLiteral("ab cd\nשלום א")},
    };
    return texts;
}
