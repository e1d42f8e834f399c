// Writes reference vectors for the save codecs, as the runtime produces them.
//   mono WriteVectors.exe tables     best-score tables (BinaryFormatter, whole MemoryStream buffer, Base64)
//   mono WriteVectors.exe dates      DateTime.ToBinary under the time zone in TZ
//   mono WriteVectors.exe decimals   decimal.ToString under the invariant and the German culture
//   mono WriteVectors.exe buckets    the bucket count of a growing table at each growth step
//   mono WriteVectors.exe lists      List<int> and List<string> (BinaryFormatter, as the tables)
// Fields are separated by tabs; tools/dotnet/make-vectors writes the files under tests/game/data/dotnet/.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

static class WriteVectors {
    static int Main(string[] args) {
        Console.OutputEncoding = new System.Text.UTF8Encoding(false);
        string what = args.Length > 0 ? args[0] : "";
        if (what == "tables") Tables();
        else if (what == "dates") Dates();
        else if (what == "decimals") Decimals();
        else if (what == "buckets") Buckets();
        else if (what == "lists") Lists();
        else {
            Console.Error.WriteLine("usage: WriteVectors.exe tables|dates|decimals|buckets|lists");
            return 2;
        }
        return 0;
    }

    static string Encode(object d) {
        var ms = new MemoryStream();
        new BinaryFormatter().Serialize(ms, d);
        return Convert.ToBase64String(ms.GetBuffer());
    }

    static Dictionary<string, int> Decode(string text) {
        var ms = new MemoryStream(Convert.FromBase64String(text));
        return (Dictionary<string, int>)new BinaryFormatter().Deserialize(ms);
    }

    // Each table is built by a list of operations: "set KEY VALUE", "remove KEY", "clear", or first
    // "from NAME" (start from the runtime's reading of an earlier table).
    static readonly Dictionary<string, string> written = new Dictionary<string, string>();

    static void Table(string name, params string[] ops) {
        var d = new Dictionary<string, int>();
        foreach (string op in ops) {
            string[] f = op.Split('\t');
            Console.WriteLine(f[0] + "\t" + name + (f.Length > 1 ? "\t" + string.Join("\t", f, 1, f.Length - 1) : ""));
            switch (f[0]) {
                case "from": d = Decode(written[f[1]]); break;
                case "set": d[f[1]] = int.Parse(f[2], CultureInfo.InvariantCulture); break;
                case "remove": d.Remove(f[1]); break;
                case "clear": d.Clear(); break;
                default: throw new ArgumentException(op);
            }
        }
        foreach (var kv in d) Console.WriteLine("entry\t" + name + "\t" + kv.Key + "\t" + kv.Value);
        string text = Encode(d);
        written[name] = text;
        Console.WriteLine("table\t" + name + "\t" + text);
    }

    static string Set(string key, int value) { return "set\t" + key + "\t" + value.ToString(CultureInfo.InvariantCulture); }
    static string Remove(string key) { return "remove\t" + key; }

    static string[] Many(int n) {
        var ops = new List<string>();
        for (int i = 0; i < n; i++) ops.Add(Set("k" + i.ToString("000"), i * 7 - 300));
        return ops.ToArray();
    }

    static void Tables() {
        Table("empty");
        Table("modes", Set("0", 120), Set("30", 4567), Set("60", 89));
        Table("extremes", Set("min", int.MinValue), Set("max", int.MaxValue), Set("minus", -1), Set("zero", 0));
        Table("nonascii", Set("\u30b9\u30c6\u30fc\u30b8", 10), Set("\U0001F600", 20), Set("\u00e9", 30), Set("", 40));
        Table("longkey", Set(new string('x', 300), 1), Set("0", 2));
        Table("hugekeys", Set(new string('z', 5000), 1), Set(new string('\u3042', 3000), 2));
        Table("many40", Many(40));
        Table("many200", Many(200));
        Table("overwritten", Set("0", 1), Set("0", 2), Set("30", 3), Set("0", 4));
        Table("removed", Set("0", 10), Set("30", 20), Set("60", 30), Remove("30"), Set("90", 40), Remove("0"),
              Remove("missing"), Set("30", 50));
        Table("cleared", Set("a", 1), Set("b", 2), "clear");
        Table("clearedreused", Set("a", 1), Set("b", 2), "clear", Set("c", 3));
        Table("clearedtwice", "clear", Set("a", 1), "clear", "clear");
        Table("regrown", Set("a", 1), Set("b", 2), Set("c", 3), Set("d", 4), Remove("a"), Remove("b"), Remove("c"),
              Remove("d"), Set("e", 5), Set("f", 6), Set("g", 7), Set("h", 8), Set("i", 9), Set("j", 10), Set("k", 11),
              Set("l", 12));
        Table("readremoved", "from\tremoved", Set("120", 60), Remove("60"), Set("0", 70));
        Table("readempty", "from\tempty", Set("0", 1));
        Table("readcleared", "from\tcleared", Set("x", 1));
        Table("readmany", "from\tmany40", Remove("k005"), Set("k040", 1), Set("k041", 2));

        // Tables our writer does not make but our reader must read.
        var ordinal = new Dictionary<string, int>(StringComparer.Ordinal);
        ordinal["0"] = 1;
        ordinal["30"] = 2;
        Foreign("ordinalcomparer", ordinal);
        var ignoreCase = new Dictionary<string, int>(StringComparer.OrdinalIgnoreCase);
        ignoreCase["A"] = 1;
        Foreign("ignorecasecomparer", ignoreCase);
        var sized = new Dictionary<string, int>(100);
        sized["0"] = 5;
        Foreign("presized", sized);
        Table("readpresized", "from\tpresized", Set("60", 1));

        // Streams of other types, which must be turned down.
        var longs = new Dictionary<string, long>();
        longs["0"] = 1;
        Reject("stringlongtable", longs);
        var ints = new Dictionary<int, int>();
        ints[0] = 1;
        Reject("intinttable", ints);
        var list = new List<int>();
        list.Add(1);
        Reject("intlist", list);
        Reject("intarray", new int[] { 1, 2, 3 });
        Reject("stringarray", new string[] { "0", "30" });
        Reject("text", "0");
        var pairs = new Dictionary<string, int>[] { new Dictionary<string, int>() };
        Reject("tablearray", pairs);
    }

    static void Foreign(string name, Dictionary<string, int> d) {
        foreach (var kv in d) Console.WriteLine("entry\t" + name + "\t" + kv.Key + "\t" + kv.Value);
        written[name] = Encode(d);
        Console.WriteLine("readonly\t" + name + "\t" + written[name]);
    }

    // "list NAME int|string TEXT" with "item NAME VALUE" rows before it. "list" rows are lists built by
    // Add alone, whose bytes our writer must match; "readlist" rows are only read back.
    static void List<T>(string form, string name, string type, List<T> list) {
        foreach (T item in list) Console.WriteLine("item\t" + name + "\t" + item);
        Console.WriteLine(form + "\t" + name + "\t" + type + "\t" + Encode(list));
    }

    static List<T> Added<T>(params T[] items) {
        var list = new List<T>();
        foreach (T item in items) list.Add(item);
        return list;
    }

    static void Lists() {
        List("list", "noints", "int", new List<int>());
        List("list", "oneint", "int", Added(1));
        List("list", "fourints", "int", Added(int.MinValue, 0, int.MaxValue, 7));
        List("list", "fiveints", "int", Added(1, 2, 3, 4, 5));
        var many = new List<int>();
        for (int i = 0; i < 70; i++) many.Add(i * 31 - 1000);
        List("list", "manyints", "int", many);
        var sized = new List<int>(100);
        sized.Add(3);
        sized.Add(-3);
        List("readlist", "sizedints", "int", sized);
        var removed = Added(1, 2, 3);
        removed.RemoveAt(0);
        List("readlist", "removedints", "int", removed);

        List("list", "nostrings", "string", new List<string>());
        List("list", "onestring", "string", Added("0"));
        List("list", "fivestrings", "string", Added("", "a", "\u3042\u3044", "30", "60"));
        var texts = new List<string>();
        for (int i = 0; i < 40; i++) texts.Add("k" + i.ToString(CultureInfo.InvariantCulture));
        List("list", "manystrings", "string", texts);
        var longer = new List<string>();
        for (int i = 0; i < 513; i++) longer.Add("s" + i.ToString(CultureInfo.InvariantCulture));
        List("list", "nullrun", "string", longer);
        List("list", "longstring", "string", Added(new string('z', 5000), "end"));
        // One string object twice: the runtime writes it once and refers to it the second time.
        string shared = "twice".ToUpperInvariant();
        List("readlist", "sharedstring", "string", Added(shared, "x", shared));
        var cleared = Added("a", "b", "c");
        cleared.RemoveAt(2);
        List("readlist", "removedstrings", "string", cleared);
    }

    static void Reject(string name, object o) { Console.WriteLine("reject\t" + name + "\t" + Encode(o)); }

    static void Buckets() {
        FieldInfo f = typeof(Dictionary<string, int>).GetField("_buckets", BindingFlags.NonPublic | BindingFlags.Instance)
            ?? typeof(Dictionary<string, int>).GetField("buckets", BindingFlags.NonPublic | BindingFlags.Instance);
        var d = new Dictionary<string, int>();
        int last = 0;
        for (int i = 1; i <= 300000; i++) {
            d["k" + i] = i;
            int size = ((int[])f.GetValue(d)).Length;
            if (size != last) Console.WriteLine("buckets\t" + i + "\t" + size);
            last = size;
        }
    }

    static readonly long epochTicks = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc).Ticks;
    static readonly FieldInfo dateData = typeof(DateTime).GetField("_dateData", BindingFlags.NonPublic | BindingFlags.Instance)
        ?? typeof(DateTime).GetField("dateData", BindingFlags.NonPublic | BindingFlags.Instance);

    // The runtime's own kind bits: 3 marks a local time in the repeated hour read as daylight time.
    static int KindBits(DateTime d) { return (int)((ulong)dateData.GetValue(d) >> 62); }

    static long UnixSeconds(long utcTicks) {
        long t = utcTicks - epochTicks;
        return t >= 0 ? t / 10000000 : -((-t + 9999999) / 10000000);
    }

    static string Iso(DateTime d) {
        return d.ToString("yyyy-MM-dd'T'HH:mm:ss.FFFFFFFK", CultureInfo.InvariantCulture);
    }

    static void Date(string name, DateTime d) {
        string tz = Environment.GetEnvironmentVariable("TZ") ?? "";
        long binary = d.ToBinary();
        DateTime back = DateTime.FromBinary(binary);
        string unix = "-";
        if (d.Kind == DateTimeKind.Utc) unix = UnixSeconds(d.Ticks).ToString();
        else if (d.Kind == DateTimeKind.Local && d > DateTime.MinValue.AddDays(2) && d < DateTime.MaxValue.AddDays(-2))
            unix = UnixSeconds(d.ToUniversalTime().Ticks).ToString();
        Console.WriteLine(string.Join("\t", new string[] {
            "date", tz, name, KindBits(d).ToString(), d.Ticks.ToString(), binary.ToString(), KindBits(back).ToString(),
            back.Ticks.ToString(), Iso(d), unix }));
    }

    static void Dates() {
        var loc = DateTimeKind.Local;
        Date("unspecified", new DateTime(2000, 1, 1, 16, 32, 0, DateTimeKind.Unspecified));
        Date("utc", new DateTime(2000, 1, 1, 16, 32, 0, DateTimeKind.Utc));
        Date("utcfraction", new DateTime(2021, 6, 15, 8, 9, 10, DateTimeKind.Utc).AddTicks(1234567));
        Date("local", new DateTime(2000, 1, 1, 16, 32, 0, loc));
        Date("localsummer", new DateTime(2019, 7, 1, 12, 0, 0, loc).AddTicks(5));
        Date("localbefore1970", new DateTime(1965, 3, 4, 5, 6, 7, loc));
        Date("localfromutc", new DateTime(2016, 2, 29, 23, 59, 59, DateTimeKind.Utc).ToLocalTime());
        Date("min", DateTime.MinValue);
        Date("max", DateTime.MaxValue);
        Date("minutc", DateTime.SpecifyKind(DateTime.MinValue, DateTimeKind.Utc));
        Date("maxutc", DateTime.SpecifyKind(DateTime.MaxValue, DateTimeKind.Utc));
        Date("minlocal", DateTime.SpecifyKind(DateTime.MinValue, loc));
        Date("maxlocal", DateTime.SpecifyKind(DateTime.MaxValue, loc));
        Date("nearminlocal", new DateTime(1, 1, 1, 12, 0, 0, loc));
        Date("nearmaxlocal", new DateTime(9999, 12, 31, 12, 0, 0, loc));
        // Around the autumn change in Europe and North America: the repeated hour, read both ways.
        Date("repeatedeu", new DateTime(2019, 10, 27, 2, 30, 0, loc));
        Date("repeatedeudst", new DateTime(2019, 10, 27, 0, 30, 0, DateTimeKind.Utc).ToLocalTime());
        Date("repeatedeustd", new DateTime(2019, 10, 27, 1, 30, 0, DateTimeKind.Utc).ToLocalTime());
        Date("repeatedus", new DateTime(2019, 11, 3, 1, 30, 0, loc));
        Date("repeatedusdst", new DateTime(2019, 11, 3, 5, 30, 0, DateTimeKind.Utc).ToLocalTime());
        Date("repeatedusstd", new DateTime(2019, 11, 3, 6, 30, 0, DateTimeKind.Utc).ToLocalTime());
        // The skipped hour of the spring change.
        Date("skippedeu", new DateTime(2019, 3, 31, 2, 30, 0, loc));
        Date("skippedus", new DateTime(2019, 3, 10, 2, 30, 0, loc));
    }

    static void Decimal(decimal d) {
        int[] bits = decimal.GetBits(d);
        string inv = d.ToString(CultureInfo.InvariantCulture);
        string de = d.ToString(CultureInfo.GetCultureInfo("de-DE"));
        decimal back = decimal.Parse(inv, NumberStyles.Number, CultureInfo.InvariantCulture);
        int[] backBits = decimal.GetBits(back);
        Console.WriteLine(string.Join("\t", new string[] {
            "decimal", inv, de, ((uint)bits[0]).ToString(), ((uint)bits[1]).ToString(), ((uint)bits[2]).ToString(),
            ((uint)bits[3]).ToString("x8"), ((uint)backBits[3]).ToString("x8") }));
    }

    static void Decimals() {
        Decimal(0m);
        Decimal(0.00m);
        Decimal(1m);
        Decimal(1.50m);
        Decimal(-1.50m);
        Decimal(-0.001m);
        Decimal(100m);
        Decimal(12345.6789m);
        Decimal(decimal.MaxValue);
        Decimal(decimal.MinValue);
        Decimal(new decimal(1, 0, 0, false, 28));
        Decimal(new decimal(-1, -1, -1, false, 28));
        Decimal(new decimal(-1, -1, -1, true, 1));
        Decimal(1234567890123456789012345678m);
        Decimal(0.1234567890123456789012345678m);
        Decimal(10000000000000000000000000000m);
        Decimal(1m / 3m);
        Decimal(-2m / 3m);
        Decimal(0.1m + 0.2m);
        Decimal(new decimal(0, 0, 0, true, 0));
        Decimal(new decimal(0, 0, 0, true, 3));
        Decimal(new decimal(0, 0, 0, false, 28));
        Decimal(4294967296m);
        Decimal(18446744073709551616m);
    }
}
