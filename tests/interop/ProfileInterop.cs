// The profile classes as the game's managed build declares them, and a small driver that reads,
// writes, dumps and times them with the runtime's binary formatter.
//   new OUT          write a new profile to OUT and dump it
//   roundtrip IN OUT read IN, dump it, write it again to OUT
//   bench IN COUNT   time COUNT encodes and decodes of the profile in IN (after a warm-up)
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

public enum LEVEL_MODE {
  NONE = -1, ACADEMY = 1, CITY = 2, PLAZA = 3, EXAMINATION_US = 4, EXAMINATION_BZ = 5, EXAMINATION_ID = 6,
  EXAMINATION_IN = 7, TAXI = 8, OPENWORLD = 9, EXAM = 10, POLICE_CHASE = 11
}
public enum CAR_CUSTOM { NONE = 0, COLOR = 1, WHEEL = 2, TIRE = 3 }
public enum DriveMobile { Steer = 0, Button = 1, Tilt = 2 }
public enum DriveDirect { Left = 0, Right = 1 }

[Serializable]
public class PlayerModel {
  public float sound;
  public float music;
  public int quality;
  public bool vibrate;
  public string currentLang;
  public int currentInstructor;
  public DriveDirect driveDirect;
  public DriveMobile driveType;
  public float sensitivity;
  public bool useMPH;
  public int currentCar;
  public int currentLevel;
  public int currentMode;
  public int currentColor;
  public int currentWheel;
  public int currentTire;
  public int currentSpoiler;
  public int unlockLevel;
  public int currentPlayerLevel;
  public int currentExp;
  public int currentSubdayAds;
  public DateTime subdayDate;
  public bool chooseLang;
  public bool chooseAge;
  public bool firstStart;
  public bool firstPlay;
  public bool firstControl;
  public bool showedTutorialExam;
  public bool showedTutorialPlaza;
  public bool showedTutorialOpenWorld;
  public bool firstClearAcademy;
  public bool firstClearPlaza;
  public bool firstRepairTut;
  public bool firstBrake;
  public int guideStep;
  public int dayLogin;
  public bool dailyReward;
  public bool doubleCoin;
  public int age;
  public int currentGold;
  public int currentGem;
  public DateTime lastLogin;
  public DateTime lastClaim;
  public DateTime lastDailyClaim;
  public RemoteConfig remoteConfig;
  public bool showRate;
  public bool dailyRewardShow;
  public int completeCount;
  public int failCount;
  public bool finishMap1;
  public List<PlayerLevel> levelData;
  public List<PlayerCar> listCar;
  public List<PlayerCustom> listColor;
  public List<PlayerCustom> listWheel;
  public List<PlayerCustom> listTire;
  public List<PlayerCustom> listSpoiler;
  public List<DurabilityModel> listDuration;
  public List<CarAdsCount> listAdsCount;
  public int version;
  public int currentLevelTaxi;

  public PlayerModel() { ResetData(); }

  public void ResetData() {
    sound = 1f; music = 1f; quality = 2; vibrate = true; currentLang = ""; currentInstructor = 1;
    driveDirect = DriveDirect.Left; driveType = DriveMobile.Steer; sensitivity = 0f; useMPH = false;
    currentCar = 1; currentLevel = 1; currentMode = (int)LEVEL_MODE.ACADEMY; currentColor = 0; currentWheel = 1;
    currentTire = 1; currentSpoiler = 0; unlockLevel = 1; currentPlayerLevel = 1; currentExp = 0;
    currentSubdayAds = 0; subdayDate = new DateTime(); chooseLang = false; chooseAge = false; firstStart = true;
    firstPlay = true; firstControl = true; showedTutorialExam = false; showedTutorialPlaza = false;
    showedTutorialOpenWorld = false; firstClearAcademy = false; firstClearPlaza = false; firstRepairTut = false;
    firstBrake = false; guideStep = 0; dayLogin = 1; dailyReward = false; doubleCoin = false; age = 0;
    currentGold = 0; currentGem = 0; lastLogin = DateTime.UtcNow; lastClaim = new DateTime();
    lastDailyClaim = new DateTime(); remoteConfig = new RemoteConfig(); showRate = false; dailyRewardShow = false;
    completeCount = 0; failCount = 0; finishMap1 = false;
    levelData = new List<PlayerLevel>(); levelData.Add(new PlayerLevel(1));
    listCar = new List<PlayerCar>(); listCar.Add(new PlayerCar(1));
    listColor = new List<PlayerCustom>(); listWheel = new List<PlayerCustom>(); listTire = new List<PlayerCustom>();
    listSpoiler = null; listDuration = new List<DurabilityModel>(); listAdsCount = new List<CarAdsCount>();
    version = 0; currentLevelTaxi = 0;
  }
}

[Serializable]
public class PlayerLevel {
  public int levelId = 1;
  public float levelTime;
  public int collectedCoin;
  public long currentTime;
  public long bestTime;
  public int currentStar;
  public bool firstTime = true;
  public bool unlock;
  public bool current;
  public int score;
  public LEVEL_MODE Mode = LEVEL_MODE.ACADEMY;
  public PlayerLevel() {}
  public PlayerLevel(int id) { levelId = id; }
}

[Serializable]
public class PlayerCar {
  public int carId = 1;
  public int carLevel;
  public int speedLevel;
  public int steerLevel;
  public int brakeLevel;
  public int color;
  public int wheel;
  public int tire;
  public CAR_CUSTOM carCusom = CAR_CUSTOM.NONE;
  public PlayerCar() {}
  public PlayerCar(int id) { carId = id; }
}

[Serializable]
public class PlayerCustom {
  public int carId;
  public int itemId;
}

[Serializable]
public class CarAdsCount {
  public int carId;
  public int currentAds;
}

[Serializable]
public class DurabilityModel {
  public int ID;
  public float carDuration;
}

[Serializable]
public class RemoteConfig {
  public bool UsePrimoInter = true;
  public bool UsePrimoReward = true;
  public bool UsePrimoBanner = true;
  public bool UsePrimoMrec = true;
  public bool UsePrimoInterSplash = true;
  public bool RemoteAds = false;
  public bool ShowInter = true;
  public int InterFromLevel = 3;
  public int InterStartFromLevel = 3;
  public float DurationBetweenAds = 0;
  public float TimeFirstInter = 1;
  public float TimeLoadOpenAds = 5;
  public float TimeLoadNativeAds = 30;
  public float TimeLoadInter = 6;
  public int BannerSize = 360;
  public float BannerSizeScale = 0.75f;
  public bool DecreaseNativeBanner = false;
  public bool ShowLevel = false;
  public bool UseTutorial = true;
  public bool PlayAtFirstTime = true;
  public int LevelRate = 5;
  public int BonusRate = 5000;
  public int LevelAdsBonus = 5;
  public int LogLevelDetail = 10;
  public bool FirstExam = true;
  public bool UseTimeUp = false;
  public float TimeUpValue = 60;
  public float TimeUpExtra = 30;
  public bool UseBestTime = false;
  public int MaxRevive = 3;
  public int MaxCrash = 5;
  public bool CheckAngle = true;
  public float AutoGas = 0.3f;
  public bool AutoBrake = true;
  public bool AutoPark = false;
  public float TimeAutoCloseAge = 10;
  public float TimeShowCloseAge = 3;
  public int OpenWord = 3;
  public int Plaza = 6;
  public int DrivingTest = 9;
  public int PoliceChase = 0;
}

// Every field of the graph, one line each, in declaration order; instances are numbered in the
// order first met (#n) and later meetings say @n, so shared records show.
class Dumper {
  readonly StringBuilder text = new StringBuilder();
  readonly Dictionary<object, int> seen = new Dictionary<object, int>(new Identity());

  class Identity : IEqualityComparer<object> {
    public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
    public int GetHashCode(object o) { return System.Runtime.CompilerServices.RuntimeHelpers.GetHashCode(o); }
  }

  public static string Of(object root) {
    var d = new Dumper();
    d.Value("PlayerModel", root);
    return d.text.ToString();
  }

  void Line(string path, string value) { text.Append(path).Append('=').Append(value).Append('\n'); }

  void Value(string path, object v) {
    var inv = CultureInfo.InvariantCulture;
    if (v == null) { Line(path, "null"); return; }
    if (v is bool) { Line(path, (bool)v ? "true" : "false"); return; }
    if (v is int) { Line(path, ((int)v).ToString(inv)); return; }
    if (v is long) { Line(path, ((long)v).ToString(inv)); return; }
    if (v is float) { Line(path, "f" + BitConverter.ToInt32(BitConverter.GetBytes((float)v), 0).ToString(inv)); return; }
    if (v is Enum) { Line(path, "e" + Convert.ToInt32(v).ToString(inv)); return; }
    if (v is DateTime) {
      var t = (DateTime)v;
      Line(path, "t" + t.Ticks.ToString(inv) + "/" + ((int)t.Kind).ToString(inv));
      return;
    }
    if (v is string) { Line(path, "s" + BitConverter.ToString(Encoding.UTF8.GetBytes((string)v)).Replace("-", "")); return; }
    int id;
    if (seen.TryGetValue(v, out id)) { Line(path, "@" + id.ToString(inv)); return; }
    id = seen.Count;
    seen[v] = id;
    var list = v as IList;
    if (list != null) {
      Line(path, "#" + id.ToString(inv) + " list " + list.Count.ToString(inv));
      for (int i = 0; i < list.Count; ++i) Value(path + "[" + i.ToString(inv) + "]", list[i]);
      return;
    }
    Line(path, "#" + id.ToString(inv) + " " + v.GetType().Name);
    foreach (var f in v.GetType().GetFields(BindingFlags.Public | BindingFlags.Instance)) {
      Value(path + "." + f.Name, f.GetValue(v));
    }
  }
}

static class Program {
  static object Read(string path) {
    using (var s = File.OpenRead(path)) return new BinaryFormatter().Deserialize(s);
  }

  static void Write(string path, object graph) {
    using (var s = File.Create(path)) new BinaryFormatter().Serialize(s, graph);
  }

  static double Median(List<double> xs) {
    xs.Sort();
    return xs[xs.Count / 2];
  }

  static void Bench(string path, int count) {
    var graph = Read(path);
    var formatter = new BinaryFormatter();
    var encode = new List<double>();
    var decode = new List<double>();
    byte[] bytes = null;
    for (int round = 0; round < count + count / 2; ++round) {
      var watch = Stopwatch.StartNew();
      var stream = new MemoryStream();
      formatter.Serialize(stream, graph);
      bytes = stream.ToArray();
      var encoded = watch.Elapsed.TotalMilliseconds * 1000.0;
      watch.Restart();
      formatter.Deserialize(new MemoryStream(bytes));
      var decoded = watch.Elapsed.TotalMilliseconds * 1000.0;
      if (round >= count / 2) {  // the first third warms up the runtime
        encode.Add(encoded);
        decode.Add(decoded);
      }
    }
    var inv = CultureInfo.InvariantCulture;
    Console.WriteLine("encode_us=" + Median(encode).ToString("F2", inv) + " decode_us=" +
                      Median(decode).ToString("F2", inv) + " bytes=" + bytes.Length.ToString(inv));
  }

  static int Main(string[] args) {
    try {
      if (args.Length == 2 && args[0] == "new") {
        var model = new PlayerModel();
        Write(args[1], model);
        Console.Write(Dumper.Of(model));
      } else if (args.Length == 3 && args[0] == "roundtrip") {
        var model = Read(args[1]);
        if (!(model is PlayerModel)) throw new InvalidDataException("the root is not a PlayerModel");
        Console.Write(Dumper.Of(model));
        Write(args[2], model);
      } else if (args.Length == 3 && args[0] == "bench") {
        Bench(args[1], int.Parse(args[2], CultureInfo.InvariantCulture));
      } else {
        Console.Error.WriteLine("usage: new OUT | roundtrip IN OUT | bench IN COUNT");
        return 2;
      }
      return 0;
    } catch (Exception e) {
      Console.Error.WriteLine(e);
      return 1;
    }
  }
}
