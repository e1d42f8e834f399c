// Reads best-score tables the way the runtime does: each line of input (standard input, or the file
// named as the argument) is one table as Base64 of a BinaryFormatter stream. For each it prints the
// entries as "key<TAB>value" lines in the table's order, then "end"; or "error: ..." for a table it
// cannot read, in which case the exit code is 1.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

static class ReadTable {
    static int Main(string[] args) {
        var stdout = new StreamWriter(Console.OpenStandardOutput(), new System.Text.UTF8Encoding(false));
        TextReader input = args.Length > 0 ? new StreamReader(args[0]) : Console.In;
        int status = 0;
        for (string line; (line = input.ReadLine()) != null;) {
            if (line.Length == 0) continue;
            try {
                var stream = new MemoryStream(Convert.FromBase64String(line));
                object o = new BinaryFormatter().Deserialize(stream);
                var table = o as Dictionary<string, int>;
                if (table == null) throw new InvalidDataException("the stream holds " + o.GetType() + ", not a table");
                foreach (var kv in table) stdout.WriteLine(kv.Key + "\t" + kv.Value);
                stdout.WriteLine("end");
            } catch (Exception e) {
                stdout.WriteLine("error: " + e.GetType().Name + ": " + e.Message.Replace('\n', ' '));
                status = 1;
            }
        }
        stdout.Flush();
        return status;
    }
}
