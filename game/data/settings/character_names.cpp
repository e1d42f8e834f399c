#include "game/data/settings/character_names.h"

#include <array>

namespace st {

namespace {

// By character number; each name fits the look its picture is drawn with (content/Art/characters.json).
constexpr std::array<CharacterName, kNamedCharacters> kNames{{
    {"サニー", "Sunny", "小阳", "小陽"},                        // 1 yellow, sprout
    {"モモ", "Momo", "桃桃", "桃桃"},                           // 2 pink bunny
    {"アオ", "Breezy", "小蓝", "小藍"},                         // 3 sky-blue cat
    {"ゲコ", "Ribbit", "呱呱", "呱呱"},                         // 4 frog
    {"クマ", "Kuma", "熊熊", "熊熊"},                           // 5 bear
    {"タマ", "Tama", "铃铛", "鈴鐺"},                           // 6 white cat with a bell
    {"キングゴルディ", "King Goldie", "黄金国王", "黃金國王"},  // 7 gold, crown and cape
    {"ステラ", "Stella", "星愿", "星願"},                       // 8 halo, wings, star
    {"ニジ", "Niji", "彩虹", "彩虹"},                           // 9 rainbow
    {"ミカン", "Mikan", "小橘", "小橘"},                        // 10 orange
    {"リンゴ", "Crunch", "小苹果", "小蘋果"},                   // 11 apple
    {"ペンギ", "Pengi", "企鹅宝", "企鵝寶"},                    // 12 penguin
    {"タコ", "Tako", "小章", "小章"},                           // 13 octopus with a bow tie
    {"ピヨ", "Piyo", "叽叽", "嘰嘰"},                           // 14 chick
    {"チュウ", "Chuu", "吱吱", "吱吱"},                         // 15 mouse
    {"パンパン", "Panpan", "胖达", "胖達"},                     // 16 panda
    {"トラ", "Tora", "小虎", "小虎"},                           // 17 tiger
    {"ブヒ", "Oink", "噜噜", "嚕嚕"},                           // 18 pig
    {"モー", "Moo", "哞哞", "哞哞"},                            // 19 cow
    {"メェ", "Woolly", "咩咩", "咩咩"},                         // 20 sheep
    {"ミント", "Mint", "薄荷", "薄荷"},                         // 21 mint drop
    {"プルル", "Puru", "冰冰", "冰冰"},                         // 22 blue jelly
    {"キノコ", "Kinoko", "蘑菇仔", "蘑菇仔"},                   // 23 mushroom
    {"サクラ", "Sakura", "樱花", "櫻花"},                       // 24 blossom
    {"ソル", "Sol", "烈阳", "烈陽"},                            // 25 sun in shades
    {"ルーネ", "Lune", "月月", "月月"},                         // 26 moon in a nightcap
    {"ホシ", "Hoshi", "闪闪", "閃閃"},                          // 27 star
    {"ロボ", "Robo", "小铁", "小鐵"},                           // 28 robot
    {"ジブ", "Zib", "外星仔", "外星仔"},                        // 29 alien
    {"コアクマ", "Imp", "小恶魔", "小惡魔"},                    // 30 little devil
    {"エンジー", "Angie", "天使宝", "天使寶"},                  // 31 angel
    {"シェフ・ポム", "Chef Pom", "波姆大厨", "波姆大廚"},       // 32 chef
    {"ミナ", "Mina", "米娜", "米娜"},                           // 33 witch
    {"パーティ", "Confetti", "派对仔", "派對仔"},               // 34 party hat
    {"ビート", "Beat", "节奏仔", "節奏仔"},                     // 35 headphones
    {"ブンブン", "Bumble", "嗡嗡", "嗡嗡"},                     // 36 bee
    {"コアラ", "Koa", "考拉宝", "無尾熊寶"},                    // 37 koala
    {"コン", "Kon", "小狐", "小狐"},                            // 38 fox
    {"ワン", "Wan", "小汪", "小汪"},                            // 39 dog
    {"タツ", "Tatsu", "小龙", "小龍"},                          // 40 dragon
    {"キャプテン", "Cap'n", "船长", "船長"},                    // 41 pirate
    {"スイカ", "Suika", "西瓜仔", "西瓜仔"},                    // 42 watermelon
    {"ユメ", "Yume", "梦梦", "夢夢"},                           // 43 unicorn
    {"クロ", "Kuro", "小黑", "小黑"},                           // 44 black cat
    {"ヒバナ", "Ember", "火凤", "火鳳"},                        // 45 phoenix
    {"ドングリ", "Nutty", "橡果", "橡果"},                      // 46 acorn
    {"ユキマル", "Flurry", "雪丸", "雪丸"},                     // 47 snow, ice crown
    {"ゴロタ", "Cobble", "石头仔", "石頭仔"},                   // 48 stone in a hard hat
    {"コスモ", "Orbit", "小宇", "小宇"},                        // 49 astronaut
    {"プルーム", "Sir Plume", "骑士", "騎士"},                  // 50 knight
    {"オウサマ", "Kingsley", "大王", "大王"},                   // 51 king with a moustache
    {"マーロ", "Merlo", "魔法爷爷", "魔法爺爺"},                // 52 wizard
    {"カゲ", "Kage", "忍忍", "忍忍"},                           // 53 ninja
    {"ジャック", "Jack", "南瓜头", "南瓜頭"},                   // 54 pumpkin
    {"バンピー", "Vampy", "小吸血鬼", "小吸血鬼"},              // 55 vampire
    {"サンタ", "Santa", "圣诞老人", "聖誕老人"},                // 56 Santa
    {"トゲマル", "Prickle", "仙人掌", "仙人掌"},                // 57 cactus
    {"カラメル", "Caramel", "布丁", "布丁"},                    // 58 pudding
    {"オムスビ", "Riceball", "饭团", "飯糰"},                   // 59 rice ball
    {"ホーホー", "Hoho", "咕咕", "咕咕"},                       // 60 owl
    {"メカ", "Mecha", "机甲", "機甲"},                          // 61 red robot
    {"ノヴァ", "Nova", "银河", "銀河"},                         // 62 night sky
    {"スーパーサニー", "Super Sunny", "超级小阳", "超級小陽"},  // 63 Sunny crowned
}};

}  // namespace

const CharacterName* characterNames(std::int32_t id) {
    if (id < 1 || id > kNamedCharacters) return nullptr;
    return &kNames[static_cast<std::size_t>(id - 1)];
}

}  // namespace st
