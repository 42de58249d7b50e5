// Turns the unpacked npm packages into the planner's compiled-in asset trees.
//
//   node build-assets.mjs packages            prints the npm packages to fetch, one per line
//   node build-assets.mjs build <work> <root> copies/renders everything from <work>/<pkg>/package
//
// fetch-assets.sh drives both steps; run that, not this file.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));

// Family, weights, pinned version of @expo-google-fonts/<family-in-kebab-case>.
// Weights are numbers; Fredoka and Nunito keep weight words in their file names.
const FONTS = [
  ["Abril Fatface", [400], "0.4.1"],
  ["Allura", [400], "0.4.2"],
  ["Amatic SC", [400, 700], "0.4.2"],
  ["Bagel Fat One", [400], "0.4.0"],
  ["Baloo 2", [400, 500, 600, 700, 800], "0.4.2"],
  ["Bubblegum Sans", [400], "0.4.1"],
  ["Caveat", [400, 700], "0.4.2"],
  ["Cherry Bomb One", [400], "0.4.2"],
  ["Chewy", [400], "0.4.0"],
  ["Comfortaa", [400, 500, 600, 700], "0.4.2"],
  ["Coming Soon", [400], "0.4.1"],
  ["Cookie", [400], "0.4.1"],
  ["Cormorant Garamond", [500, 700], "0.4.1"],
  ["Courgette", [400], "0.4.1"],
  ["DM Sans", [400, 500, 600, 700, 800], "0.4.2"],
  ["DM Serif Display", [400], "0.4.2"],
  ["Dancing Script", [400, 700], "0.4.2"],
  ["Delius", [400], "0.4.1"],
  ["Fredoka", [400, 500, 600, 700], "0.4.1"],
  ["Fuzzy Bubbles", [400, 700], "0.2.3"],
  ["Gochi Hand", [400], "0.4.2"],
  ["Grandstander", [500, 700], "0.4.1"],
  ["Great Vibes", [400], "0.4.1"],
  ["Indie Flower", [400], "0.4.1"],
  ["Itim", [400], "0.4.1"],
  ["Josefin Sans", [400, 600, 700], "0.4.2"],
  ["Kalam", [400, 700], "0.4.1"],
  ["Kaushan Script", [400], "0.4.1"],
  ["Leckerli One", [400], "0.4.1"],
  ["Lexend", [400, 500, 600, 700, 800], "0.4.1"],
  ["Lilita One", [400], "0.4.1"],
  ["Lobster", [400], "0.4.1"],
  ["Mali", [400, 500, 600, 700], "0.4.1"],
  ["Montserrat", [400, 500, 600, 700, 800], "0.4.2"],
  ["Mulish", [400, 500, 600, 700, 800], "0.4.2"],
  ["Nunito", [400, 500, 600, 700, 800], "0.4.2"],
  ["Outfit", [400, 500, 600, 700, 800], "0.4.3"],
  ["Pacifico", [400], "0.4.1"],
  ["Parisienne", [400], "0.4.1"],
  ["Patrick Hand", [400], "0.4.1"],
  ["Playfair Display", [500, 700], "0.4.2"],
  ["Plus Jakarta Sans", [400, 500, 600, 700, 800], "0.4.2"],
  ["Poppins", [400, 500, 600, 700, 800], "0.4.1"],
  ["Quicksand", [400, 500, 600, 700], "0.4.1"],
  ["Raleway", [400, 500, 600, 700, 800], "0.4.2"],
  ["Righteous", [400], "0.4.1"],
  ["Rubik", [400, 500, 600, 700, 800], "0.4.2"],
  ["Sacramento", [400], "0.4.1"],
  ["Satisfy", [400], "0.4.1"],
  ["Shadows Into Light", [400], "0.4.1"],
  ["Sniglet", [400, 800], "0.4.1"],
  ["Varela Round", [400], "0.4.1"],
  ["Yellowtail", [400], "0.4.1"],
];
const WORD_WEIGHT_FAMILIES = new Set(["Fredoka", "Nunito"]);
const APACHE_FAMILIES = new Set(["Chewy", "Coming Soon", "Satisfy", "Yellowtail"]);
const WEIGHT_WORDS = { 400: "Regular", 500: "Medium", 600: "SemiBold", 700: "Bold", 800: "ExtraBold" };

const PHOSPHOR = "@phosphor-icons/core@2.1.1";
const FLUENT = "fluentui-emoji@1.3.0";

const ICONS = `app-window archive arrow-clockwise arrow-counter-clockwise arrow-elbow-down-right
arrow-left arrow-right arrow-square-out arrows-clockwise arrows-down-up arrows-out-cardinal
bell-ringing bell-slash bell book-open-text bookmark-simple briefcase butterfly cake calendar-blank
calendar-check calendar-dots calendar-plus camera caret-down caret-left caret-right caret-up
check-circle check-square check circle clock-countdown clock-counter-clockwise clock
cloud-arrow-down cloud-check coffee confetti copy cursor-click dots-six-vertical
dots-three-vertical dots-three download-simple drop eye-slash eye file-pdf flag floppy-disk
flower-lotus flower-tulip flower folder funnel gear-six ghost gift graduation-cap hand-pointing
heart hourglass house image info keyboard leaf link list-checks list magnifying-glass map-pin
minus moon note-pencil notebook paint-brush paint-bucket palette pause pencil-simple play
plus-circle plus power push-pin quotes repeat selection-all shield-check skip-forward
sliders-horizontal smiley snowflake sort-ascending sparkle squares-four star sticker stop
storefront sun swatches tag text-aa timer trash tree-evergreen upload-simple user warning-circle
warning x`.split(/\s+/);
const ICON_WEIGHTS = ["regular", "fill", "duotone"];

const STICKERS = {
  love: `red_heart pink_heart two_hearts sparkling_heart heart_with_ribbon growing_heart
    heart_with_arrow revolving_hearts purple_heart orange_heart yellow_heart green_heart blue_heart
    white_heart light_blue_heart love_letter kiss_mark smiling_face_with_hearts
    smiling_face_with_heart-eyes face_blowing_a_kiss heart_on_fire heart_decoration`,
  nature: `cherry_blossom tulip rose sunflower hibiscus blossom bouquet white_flower lotus hyacinth
    herb four_leaf_clover maple_leaf fallen_leaf mushroom cactus potted_plant seedling rainbow
    sun_with_face sun crescent_moon full_moon_face star glowing_star shooting_star sparkles cloud
    snowflake fire droplet umbrella_with_rain_drops water_wave butterfly honeybee lady_beetle`,
  treats: `hot_beverage bubble_tea teacup_without_handle cup_with_straw tropical_drink birthday_cake
    shortcake cupcake doughnut cookie ice_cream soft_ice_cream lollipop candy chocolate_bar
    croissant pancakes waffle pizza hamburger french_fries taco sushi bento_box popcorn strawberry
    peach cherries watermelon avocado pineapple grapes lemon red_apple pie`,
  cute: `cat_face dog_face rabbit_face bear panda koala unicorn frog penguin hatching_chick
    baby_chick fox hamster turtle dolphin tropical_fish teddy_bear mouse_face owl snail ghost alien
    robot`,
  school: `books open_book notebook notebook_with_decorative_cover pencil memo graduation_cap laptop
    backpack spiral_calendar tear-off_calendar pushpin round_pushpin paperclip light_bulb brain
    alarm_clock hourglass_done stopwatch bar_chart chart_increasing money_bag briefcase microscope
    test_tube straight_ruler artist_palette crayon scissors check_mark_button hundred_points
    bookmark_tabs card_index_dividers`,
  celebrate: `party_popper confetti_ball balloon wrapped_gift ribbon crown trophy sports_medal
    1st_place_medal fireworks sparkler partying_face star-struck clinking_glasses
    bottle_with_popping_cork bell candle gem_stone ring admission_tickets ticket`,
  seasons: `jack-o-lantern spider_web bat christmas_tree snowman snowman_without_snow scarf egg
    rabbit shamrock turkey pine_decoration wind_chime kite beach_with_umbrella desert_island
    sun_behind_cloud snow-capped_mountain camping chestnut coconut red_envelope
    moon_viewing_ceremony`,
  selfcare: `nail_polish lipstick dress high-heeled_shoe handbag shopping_bags womans_hat sunglasses
    soap lotion_bottle sponge bubbles bed couch_and_lamp zzz sleeping_face pill stethoscope tooth
    yarn thread mirror woman_in_lotus_position running_shoe bathtub`,
  fun: `camera camera_with_flash musical_note musical_notes headphone microphone guitar video_game
    joystick movie_camera clapper_board airplane automobile bicycle house house_with_garden
    mobile_phone basketball tennis volleyball soccer_ball bowling game_die puzzle_piece
    shopping_cart speech_balloon thought_balloon megaphone key credit_card coin`,
  faces: `smiling_face_with_smiling_eyes grinning_face_with_big_eyes face_with_tears_of_joy
    hugging_face smiling_face_with_halo nerd_face pleading_face crying_face loudly_crying_face
    grinning_face_with_sweat exploding_head melting_face smiling_face_with_sunglasses
    cowboy_hat_face face_with_rolling_eyes face_with_hand_over_mouth thinking_face sleepy_face
    face_with_steam_from_nose upside-down_face winking_face zany_face saluting_face
    face_holding_back_tears hot_face cold_face`,
};
// Emoji with skin-tone variants ship no plain file; the yellow "default" tone is the one we want.
const STICKER_FILE_OVERRIDES = {
  nail_polish: "nail-polish-default",
  woman_in_lotus_position: "woman-in-lotus-position-default",
};
const STICKER_SIZE = 160;
const LOGO_SIZE = 1024;

const fontPackage = (family) => `@expo-google-fonts/${family.toLowerCase().replace(/ /g, "-")}`;
const pinned = (name, version) => `${name}@${version}`;
const stem = (family) => family.replace(/ /g, "");
const packageDir = (work, ref) => {
  const name = ref.slice(0, ref.lastIndexOf("@"));
  return path.join(work, "packages", name.replace(/^@/, "").replace("/", "__"), "package");
};

function fail(message) {
  console.error(`build-assets: ${message}`);
  process.exit(1);
}

function run(command, args) {
  const result = spawnSync(command, args, { stdio: ["ignore", "inherit", "inherit"] });
  if (result.error) fail(`${command}: ${result.error.message}`);
  if (result.status !== 0) fail(`${command} ${args.join(" ")} exited with ${result.status}`);
}

// Start each tree from scratch so a renamed or dropped asset cannot linger.
function freshDir(dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
}

function allPackages() {
  return [...FONTS.map(([family, , v]) => pinned(fontPackage(family), v)), PHOSPHOR, FLUENT];
}

function fontLicenceKind(text, family) {
  const kind = /SIL OPEN FONT LICEN[CS]E/i.test(text)
    ? "OFL-1.1"
    : /Apache License/i.test(text)
      ? "Apache-2.0"
      : null;
  const expected = APACHE_FAMILIES.has(family) ? "Apache-2.0" : "OFL-1.1";
  if (kind !== expected) fail(`${family}: licence text is ${kind ?? "unknown"}, expected ${expected}`);
  return kind;
}

// Newer packages keep each weight in its own folder, older ones flat in the package root.
function findFontFile(pkg, variant) {
  for (const dir of [path.join(pkg, variant), pkg]) {
    if (!fs.existsSync(dir)) continue;
    const ttf = fs.readdirSync(dir).find((f) => f.endsWith(`_${variant}.ttf`));
    if (ttf) return path.join(dir, ttf);
  }
  return null;
}

// Reads one record of a TrueType 'name' table (Windows Unicode English, else Mac Roman).
function fontNameRecord(file, nameId) {
  const data = fs.readFileSync(file);
  const tableCount = data.readUInt16BE(4);
  for (let i = 0; i < tableCount; ++i) {
    const entry = 12 + 16 * i;
    if (data.toString("latin1", entry, entry + 4) !== "name") continue;
    const table = data.readUInt32BE(entry + 8);
    const count = data.readUInt16BE(table + 2);
    const strings = table + data.readUInt16BE(table + 4);
    let fallback = null;
    for (let r = 0; r < count; ++r) {
      const rec = table + 6 + 12 * r;
      const [platform, , language, id, length, offset] = [0, 2, 4, 6, 8, 10].map((o) =>
        data.readUInt16BE(rec + o),
      );
      if (id !== nameId) continue;
      const bytes = data.subarray(strings + offset, strings + offset + length);
      if (platform === 3 && language === 0x409) return Buffer.from(bytes).swap16().toString("utf16le");
      if (platform === 1) fallback = bytes.toString("latin1");
    }
    return fallback;
  }
  return null;
}

// The package's licence text; a package without one gets the OFL text under the copyright
// line the font itself carries, provided the font says it is OFL-licensed.
function fontLicenceText(pkg, ttf) {
  const shipped = path.join(pkg, "LICENSE_FONT");
  if (fs.existsSync(shipped)) return fs.readFileSync(shipped, "utf8");
  const copyright = fontNameRecord(ttf, 0);
  const licence = fontNameRecord(ttf, 13) ?? "";
  if (!copyright || !/Open Font License/i.test(licence)) return "";
  return `${copyright}\n\n${fs.readFileSync(path.join(here, "OFL-1.1.txt"), "utf8")}`;
}

function buildFonts(work, root) {
  const fontsDir = path.join(root, "fonts");
  const licenceDir = path.join(root, "licenses", "fonts");
  freshDir(fontsDir);
  freshDir(licenceDir);
  const licences = [];
  let count = 0;
  for (const [family, weights, version] of FONTS) {
    const pkg = packageDir(work, pinned(fontPackage(family), version));
    for (const weight of weights) {
      const variant = `${weight}${WEIGHT_WORDS[weight]}`;
      const ttf = findFontFile(pkg, variant);
      if (!ttf) fail(`${family}: no ${variant} TrueType file in ${fontPackage(family)}`);
      const suffix = WORD_WEIGHT_FAMILIES.has(family) ? WEIGHT_WORDS[weight] : String(weight);
      fs.copyFileSync(ttf, path.join(fontsDir, `${stem(family)}-${suffix}.ttf`));
      ++count;
    }
    const licenceText = fontLicenceText(pkg, findFontFile(pkg, `${weights[0]}${WEIGHT_WORDS[weights[0]]}`));
    const kind = fontLicenceKind(licenceText, family);
    const file = `${kind === "OFL-1.1" ? "OFL" : "Apache-2.0"}-${stem(family)}.txt`;
    fs.writeFileSync(path.join(licenceDir, file), licenceText);
    licences.push({ family, kind, file });
  }
  return { count, licences };
}

function buildIcons(work, root) {
  const pkg = packageDir(work, PHOSPHOR);
  const iconsDir = path.join(root, "icons");
  freshDir(iconsDir);
  for (const weight of ICON_WEIGHTS) {
    fs.mkdirSync(path.join(iconsDir, weight));
    for (const name of ICONS) {
      const source = weight === "regular" ? `${name}.svg` : `${name}-${weight}.svg`;
      const from = path.join(pkg, "assets", weight, source);
      if (!fs.existsSync(from)) fail(`icon ${weight}/${source} missing from ${PHOSPHOR}`);
      fs.copyFileSync(from, path.join(iconsDir, weight, `${name}.svg`));
    }
  }
  fs.copyFileSync(path.join(pkg, "LICENSE"), path.join(root, "licenses", "phosphor-icons-MIT.txt"));
  return ICONS.length * ICON_WEIGHTS.length;
}

function displayName(id) {
  const spaced = id.replace(/_/g, " ");
  return spaced.charAt(0).toUpperCase() + spaced.slice(1);
}

// One sticker per line keeps diffs of the manifest readable.
function manifestText(categories) {
  const blocks = Object.entries(categories).map(([category, ids]) => {
    const rows = ids.map((id) => `    ${JSON.stringify({ id, name: displayName(id) })}`);
    return `  ${JSON.stringify(category)}: [\n${rows.join(",\n")}\n  ]`;
  });
  return `{\n${blocks.join(",\n")}\n}\n`;
}

function buildStickers(work, root) {
  const pkg = packageDir(work, FLUENT);
  const stickersDir = path.join(root, "stickers");
  freshDir(stickersDir);
  const categories = Object.fromEntries(
    Object.entries(STICKERS).map(([category, ids]) => [category, ids.trim().split(/\s+/)]),
  );
  let count = 0;
  for (const [category, ids] of Object.entries(categories)) {
    fs.mkdirSync(path.join(stickersDir, category));
    for (const id of ids) {
      const file = STICKER_FILE_OVERRIDES[id] ?? id.replace(/_/g, "-");
      const svg = path.join(pkg, "icons", "modern", `${file}.svg`);
      if (!fs.existsSync(svg)) fail(`sticker ${id}: ${file}.svg missing from ${FLUENT}`);
      const png = path.join(stickersDir, category, `${id}.png`);
      run("rsvg-convert", ["-w", `${STICKER_SIZE}`, "-h", `${STICKER_SIZE}`, "-f", "png", "-o", png, svg]);
      ++count;
    }
  }
  fs.writeFileSync(path.join(stickersDir, "manifest.json"), manifestText(categories));
  fs.copyFileSync(path.join(pkg, "LICENSE"), path.join(root, "licenses", "fluentui-emoji-npm-MIT.txt"));
  fs.copyFileSync(
    path.join(here, "fluent-emoji-artwork-MIT.txt"),
    path.join(root, "licenses", "fluent-emoji-artwork-MIT.txt"),
  );
  return count;
}

function buildLogo(root) {
  const imagesDir = path.join(root, "images");
  freshDir(imagesDir);
  run("rsvg-convert", [
    "-w", `${LOGO_SIZE}`, "-h", `${LOGO_SIZE}`, "-f", "png",
    "-o", path.join(imagesDir, "tandry_logo.png"),
    path.join(here, "tandry_logo.svg"),
  ]);
}

function licenceReadme(fontLicences) {
  const ofl = fontLicences.filter((l) => l.kind === "OFL-1.1");
  const apache = fontLicences.filter((l) => l.kind === "Apache-2.0");
  const list = (ls) => ls.map((l) => `- ${l.family}: \`fonts/${l.file}\``).join("\n");
  return `# Third-party assets and their licences

Generated by \`tools/assets/fetch-assets.sh\`; do not edit by hand.

| files | source | licence | text |
|---|---|---|---|
| \`fonts/*.ttf\`, ${ofl.length} families | Google Fonts, via npm \`@expo-google-fonts/*\` | SIL Open Font License 1.1 | \`fonts/OFL-<Family>.txt\` |
| \`fonts/*.ttf\`, ${apache.length} families (${apache.map((l) => l.family).join(", ")}) | Google Fonts, via npm \`@expo-google-fonts/*\` | Apache License 2.0 | \`fonts/Apache-2.0-<Family>.txt\` |
| \`icons/**/*.svg\` | Phosphor Icons, npm \`${PHOSPHOR}\` | MIT | \`phosphor-icons-MIT.txt\` |
| \`stickers/**/*.png\` | Microsoft Fluent Emoji artwork, via npm \`${FLUENT}\`, rendered to PNG | MIT | \`fluent-emoji-artwork-MIT.txt\`, \`fluentui-emoji-npm-MIT.txt\` |
| \`images/tandry_logo.png\`, \`stickers/manifest.json\` | the planner's own work | the planner's licence | — |

The font files are shipped unmodified, so no Reserved Font Name is affected. The sticker images
are the emoji artwork rendered at ${STICKER_SIZE} × ${STICKER_SIZE} pixels.

## SIL Open Font License 1.1

${list(ofl)}

## Apache License 2.0

${list(apache)}
`;
}

function build(work, root) {
  fs.mkdirSync(path.join(root, "licenses"), { recursive: true });
  const fonts = buildFonts(work, root);
  const icons = buildIcons(work, root);
  const stickers = buildStickers(work, root);
  buildLogo(root);
  fs.writeFileSync(path.join(root, "licenses", "README.md"), licenceReadme(fonts.licences));
  console.log(`fonts ${fonts.count}, icons ${icons}, stickers ${stickers}, logo 1`);
}

const [command, ...args] = process.argv.slice(2);
if (command === "packages") {
  console.log(allPackages().join("\n"));
} else if (command === "build" && args.length === 2) {
  build(path.resolve(args[0]), path.resolve(args[1]));
} else {
  fail("usage: build-assets.mjs packages | build <work-dir> <repo-root>");
}
