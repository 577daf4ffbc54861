// The game's saved records as [Serializable] .NET classes, read and written by Mono's
// BinaryFormatter: an independent implementation of the format checks the files the game writes,
// and writes files for the game to load.
//
// Compiled as Assembly-CSharp.exe, so the classes live where the game's files say they do.
//
//   mono Assembly-CSharp.exe check FOLDER OUT   reads FOLDER/gameData.ozu and gameOptions.ozu,
//                                               writes a dump of every member to OUT
//   mono Assembly-CSharp.exe write FOLDER       writes FOLDER/{full,foreign,empty}/ files, each
//                                               with expected.txt, the dump of what was written
//
// The dump format is shared with save_interop_tool: one member per line; booleans as True/False,
// texts as "text:" and their UTF-8 bytes in hex (or "null"), floats as their bits, dates as
// ticks and kind.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable] public enum GameCharacter { NORMAL, LIGHTNING, BOUNCY }

[Serializable] public enum BadgeType {
    TOTALSCORE, TOTALTURTLES, GAMESPLAYED, TIMEPLAYED, TOTALDAYS, PREDATORS, BOUNCE, DASH, DEATH, SPONSOR
}

[Serializable] public enum ChallengeType {
    SCORE_TOTAL, SCORE_TOTAL_ENDLESS, SCORE_TOTAL_GATERUN, SCORE_ONERUN, SCORE_ONERUN_ENDLESS,
    SCORE_ONERUN_GATERUN, BOUNCE_TOTAL, BOUNCE_TOTAL_ENDLESS, BOUNCE_TOTAL_GATERUN, BOUNCE_TOTAL_MUSHROOM,
    BOUNCE_ONERUN, BOUNCE_ONERUN_ENDLESS, BOUNCE_ONERUN_GATERUN, BOUNCE_ONERUN_MUSHROOM, TURTLES_TOTAL,
    TURTLES_ONERUN, TURTLES_FOLLOWING, GAME_START, GAME_START_ENDLESS, GAME_START_GATERUN, GAME_DIE,
    GAME_DIE_ENDLESS, GAME_DIE_GATERUN, GAME_DIE_SPECIFIC, GAME_DIE_SPECIFIC_ENDLESS,
    GAME_DIE_SPECIFIC_GATERUN, GAME_DIE_TURTLES, GAME_DIE_TOXIC, GAME_REVIVE, GAME_REVIVE_ENDLESS,
    GAME_REVIVE_GATERUN, GAME_REVIVE_SPECIFIC, GAME_REVIVE_SPECIFIC_ENDLESS, GAME_REVIVE_SPECIFIC_GATERUN,
    COMBO_GATERUN, FIND_SECRETFORMULA, FIND_MRDOBREL, FIND_SPATULA, FIND_PINEAPPLE, FIND_TRIDENT,
    FIND_CHEST, FIND_EASTERISLANDHEAD, FIND_STARFISH, FIND_PREDATOR, FIND_KINGMUSHROOM,
    CHANGE_PLANKTON_COLOR, CHANGE_PLANKTON_TRAIL, CHANGE_BACK_COLOR
}

[Serializable] public class Badge {
    public BadgeType Type { get; set; }
    public int Rarity { get; set; }
    public int Current { get; set; }
    public int Target { get; set; }
    public bool MaxRarity { get; set; }
}

[Serializable] public class Challenge {
    public ChallengeType Type { get; set; }
    public string Description { get; set; }
    public int CurrentValue { get; set; }
    public int RequiredValue { get; set; }
    public bool IsOneRun { get; set; }
    public bool Completed { get; set; }
}

[Serializable] public class ChallengeData {
    public int CurrentLevel { get; set; }
    public float CurrentProgress { get; set; }
    public List<Challenge> ActiveChallenges { get; set; }
    public List<Challenge> CurrentBatch { get; set; }
}

[Serializable] public class GameData {
    public List<Badge> Badges { get; set; }
    public GameCharacter CurrentCharacter { get; set; }
    public long TotalScore { get; set; }
    public DateTime LastTimePlayed { get; set; }
    public int TotalDaysPlayed { get; set; }
    public bool IsGateRunTutorialActive { get; set; }
    public ChallengeData Challenges { get; set; }
    public int CurrentPlayerColorId { get; set; }
    public int CurrentPlayerTrailId { get; set; }
    public int CurrentBackColorId { get; set; }
    public string CustomizationNewsInVersion { get; set; }
    public string ShopNewsInVersion { get; set; }
    public string BuildVersion { get; set; }
    public DateTime LastTimeSkipChallengeVideoWatched { get; set; }
}

[Serializable] public class GameOptions {
    public bool DragInverted { get; set; }
    public bool ShowTouchPoint { get; set; }
    public int FrameRate { get; set; }
}

// Another program's take on the same record: other class names, plain public fields (no
// backing-field decoration), a plain int for one enumeration, a differently named one for another.
namespace Foreign {
    [Serializable] public enum Kind { First }

    [Serializable] public class Medal {
        public int Type;
        public int Rarity;
        public int Current;
        public int Target;
        public bool MaxRarity;
    }

    [Serializable] public class Task {
        public Kind Type;
        public string Description;
        public int CurrentValue;
        public int RequiredValue;
        public bool IsOneRun;
        public bool Completed;
    }

    [Serializable] public class Tasks {
        public int CurrentLevel;
        public float CurrentProgress;
        public List<Task> ActiveChallenges;
        public List<Task> CurrentBatch;
    }

    [Serializable] public class Progress {
        public List<Medal> Badges;
        public int CurrentCharacter;
        public long TotalScore;
        public DateTime LastTimePlayed;
        public int TotalDaysPlayed;
        public bool IsGateRunTutorialActive;
        public Tasks Challenges;
        public int CurrentPlayerColorId;
        public int CurrentPlayerTrailId;
        public int CurrentBackColorId;
        public string CustomizationNewsInVersion;
        public string ShopNewsInVersion;
        public string BuildVersion;
        public DateTime LastTimeSkipChallengeVideoWatched;
    }
}

public static class Interop {
    public static int Main(string[] args) {
        try {
            if (args.Length == 3 && args[0] == "check") return Check(args[1], args[2]);
            if (args.Length == 2 && args[0] == "write") return Write(args[1]);
            Console.Error.WriteLine("usage: check FOLDER OUT | write FOLDER");
            return 2;
        } catch (Exception e) {
            Console.Error.WriteLine("interop: " + e);
            return 1;
        }
    }

    static object Load(string path) {
        using (var f = File.OpenRead(path)) return new BinaryFormatter().Deserialize(f);
    }

    static void Save(string path, object record) {
        using (var f = File.Create(path)) new BinaryFormatter().Serialize(f, record);
    }

    static int Check(string folder, string output) {
        var data = Load(Path.Combine(folder, "gameData.ozu")) as GameData;
        var options = Load(Path.Combine(folder, "gameOptions.ozu")) as GameOptions;
        if (data == null || options == null) {
            Console.Error.WriteLine("interop: the files do not hold a GameData and a GameOptions");
            return 1;
        }
        File.WriteAllText(output, Dump(data) + Dump(options), new UTF8Encoding(false));
        return 0;
    }

    static int Write(string folder) {
        var full = FullRecord();
        Emit(Path.Combine(folder, "full"), full, full, new GameOptions { DragInverted = false, ShowTouchPoint = true, FrameRate = 0 });
        Emit(Path.Combine(folder, "foreign"), ToForeign(full), full, new GameOptions { DragInverted = true, ShowTouchPoint = false, FrameRate = 120 });
        var empty = new GameData();  // every member at its .NET default: null lists and texts
        Emit(Path.Combine(folder, "empty"), empty, empty, new GameOptions());
        return 0;
    }

    static void Emit(string folder, object record, GameData expected, GameOptions options) {
        Directory.CreateDirectory(folder);
        Save(Path.Combine(folder, "gameData.ozu"), record);
        Save(Path.Combine(folder, "gameOptions.ozu"), options);
        File.WriteAllText(Path.Combine(folder, "expected.txt"), Dump(expected) + Dump(options), new UTF8Encoding(false));
    }

    static GameData FullRecord() {
        var d = new GameData();
        d.Badges = new List<Badge>();  // grows to capacity 16: _items is longer than _size
        var types = new[] { BadgeType.TOTALSCORE, BadgeType.TOTALTURTLES, BadgeType.GAMESPLAYED,
                            BadgeType.TIMEPLAYED, BadgeType.TOTALDAYS, BadgeType.BOUNCE,
                            BadgeType.DASH, BadgeType.DEATH, BadgeType.SPONSOR };
        for (int i = 0; i < types.Length; i++) {
            d.Badges.Add(new Badge { Type = types[i], Rarity = 5 - i % 6, Current = 31 * i, Target = 50 + i, MaxRarity = i % 3 == 0 });
        }
        d.CurrentCharacter = GameCharacter.BOUNCY;
        d.TotalScore = 9876543210L;
        d.LastTimePlayed = new DateTime(2023, 12, 31, 0, 0, 0, DateTimeKind.Local);
        d.TotalDaysPlayed = 400;
        d.IsGateRunTutorialActive = false;
        var c = new ChallengeData { CurrentLevel = 31, CurrentProgress = 0.95f,
                                    ActiveChallenges = new List<Challenge>(), CurrentBatch = new List<Challenge>() };
        c.ActiveChallenges.Add(new Challenge { Type = ChallengeType.COMBO_GATERUN, Description = "Get 5x combo in Gaterun mode.", CurrentValue = 2, RequiredValue = 5, IsOneRun = true });
        c.ActiveChallenges.Add(new Challenge { Type = ChallengeType.FIND_PREDATOR, Description = "Unknown challenge", Completed = true });
        c.ActiveChallenges.Add(new Challenge { Type = (ChallengeType)77, Description = "Caf\u00e9 \u2713", CurrentValue = -4, RequiredValue = 1 });
        for (int k = 0; k < 46; k++) {
            c.CurrentBatch.Add(new Challenge { Type = (ChallengeType)k, Description = "", IsOneRun = k % 7 == 0 });
        }
        d.Challenges = c;
        d.CurrentPlayerColorId = 11;
        d.CurrentPlayerTrailId = 0;
        d.CurrentBackColorId = 5;
        d.CustomizationNewsInVersion = null;
        d.ShopNewsInVersion = "v1.3";
        d.BuildVersion = "";
        d.LastTimeSkipChallengeVideoWatched = new DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind.Utc);
        return d;
    }

    static Foreign.Progress ToForeign(GameData d) {
        var p = new Foreign.Progress();
        p.Badges = new List<Foreign.Medal>();
        foreach (var b in d.Badges) {
            p.Badges.Add(new Foreign.Medal { Type = (int)b.Type, Rarity = b.Rarity, Current = b.Current, Target = b.Target, MaxRarity = b.MaxRarity });
        }
        p.CurrentCharacter = (int)d.CurrentCharacter;
        p.TotalScore = d.TotalScore;
        p.LastTimePlayed = d.LastTimePlayed;
        p.TotalDaysPlayed = d.TotalDaysPlayed;
        p.IsGateRunTutorialActive = d.IsGateRunTutorialActive;
        p.Challenges = new Foreign.Tasks { CurrentLevel = d.Challenges.CurrentLevel, CurrentProgress = d.Challenges.CurrentProgress,
                                           ActiveChallenges = ToForeign(d.Challenges.ActiveChallenges), CurrentBatch = ToForeign(d.Challenges.CurrentBatch) };
        p.CurrentPlayerColorId = d.CurrentPlayerColorId;
        p.CurrentPlayerTrailId = d.CurrentPlayerTrailId;
        p.CurrentBackColorId = d.CurrentBackColorId;
        p.CustomizationNewsInVersion = d.CustomizationNewsInVersion;
        p.ShopNewsInVersion = d.ShopNewsInVersion;
        p.BuildVersion = d.BuildVersion;
        p.LastTimeSkipChallengeVideoWatched = d.LastTimeSkipChallengeVideoWatched;
        return p;
    }

    static List<Foreign.Task> ToForeign(List<Challenge> list) {
        var tasks = new List<Foreign.Task>();
        foreach (var c in list) {
            tasks.Add(new Foreign.Task { Type = (Foreign.Kind)(int)c.Type, Description = c.Description, CurrentValue = c.CurrentValue,
                                         RequiredValue = c.RequiredValue, IsOneRun = c.IsOneRun, Completed = c.Completed });
        }
        return tasks;
    }

    // --- the dump ---

    // A text that may be null.
    static string Opt(string s) {
        return s == null ? "null" : "text:" + BitConverter.ToString(Encoding.UTF8.GetBytes(s)).Replace("-", "");
    }

    // A text the game reads as empty when it is stored as null.
    static string Text(string s) { return Opt(s ?? ""); }

    static string Bool(bool b) { return b ? "True" : "False"; }

    static string Date(DateTime d) { return "ticks:" + d.Ticks + " kind:" + (int)d.Kind; }

    static string Bits(float f) { return "bits:" + BitConverter.ToInt32(BitConverter.GetBytes(f), 0).ToString("X8"); }

    static void Line(StringBuilder sb, string name, object value) { sb.Append(name).Append('=').Append(value).Append('\n'); }

    static void Challenges(StringBuilder sb, string name, List<Challenge> list) {
        int count = list == null ? 0 : list.Count;
        Line(sb, name + ".Count", count);
        for (int i = 0; i < count; i++) {
            var c = list[i];
            Line(sb, name + "[" + i + "]", "Type:" + (int)c.Type + " Description:" + Text(c.Description) +
                 " CurrentValue:" + c.CurrentValue + " RequiredValue:" + c.RequiredValue +
                 " IsOneRun:" + Bool(c.IsOneRun) + " Completed:" + Bool(c.Completed));
        }
    }

    static string Dump(GameData d) {
        var sb = new StringBuilder();
        sb.Append("GameData\n");
        int badges = d.Badges == null ? 0 : d.Badges.Count;
        Line(sb, "Badges.Count", badges);
        for (int i = 0; i < badges; i++) {
            var b = d.Badges[i];
            Line(sb, "Badges[" + i + "]", "Type:" + (int)b.Type + " Rarity:" + b.Rarity + " Current:" + b.Current +
                 " Target:" + b.Target + " MaxRarity:" + Bool(b.MaxRarity));
        }
        Line(sb, "CurrentCharacter", (int)d.CurrentCharacter);
        Line(sb, "TotalScore", d.TotalScore);
        Line(sb, "LastTimePlayed", Date(d.LastTimePlayed));
        Line(sb, "TotalDaysPlayed", d.TotalDaysPlayed);
        Line(sb, "IsGateRunTutorialActive", Bool(d.IsGateRunTutorialActive));
        if (d.Challenges == null) {
            Line(sb, "Challenges", "null");
        } else {
            Line(sb, "Challenges.CurrentLevel", d.Challenges.CurrentLevel);
            Line(sb, "Challenges.CurrentProgress", Bits(d.Challenges.CurrentProgress));
            Challenges(sb, "Challenges.ActiveChallenges", d.Challenges.ActiveChallenges);
            Challenges(sb, "Challenges.CurrentBatch", d.Challenges.CurrentBatch);
        }
        Line(sb, "CurrentPlayerColorId", d.CurrentPlayerColorId);
        Line(sb, "CurrentPlayerTrailId", d.CurrentPlayerTrailId);
        Line(sb, "CurrentBackColorId", d.CurrentBackColorId);
        Line(sb, "CustomizationNewsInVersion", Opt(d.CustomizationNewsInVersion));
        Line(sb, "ShopNewsInVersion", Opt(d.ShopNewsInVersion));
        Line(sb, "BuildVersion", Text(d.BuildVersion));
        Line(sb, "LastTimeSkipChallengeVideoWatched", Date(d.LastTimeSkipChallengeVideoWatched));
        return sb.ToString();
    }

    static string Dump(GameOptions o) {
        var sb = new StringBuilder();
        sb.Append("GameOptions\n");
        Line(sb, "DragInverted", Bool(o.DragInverted));
        Line(sb, "ShowTouchPoint", Bool(o.ShowTouchPoint));
        Line(sb, "FrameRate", o.FrameRate);
        return sb.ToString();
    }
}
