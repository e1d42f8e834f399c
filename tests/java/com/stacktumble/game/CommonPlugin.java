package com.stacktumble.game;

import java.util.ArrayList;
import java.util.List;

// Desktop stand-in for the Android plug-in: the same methods and signatures, recording every call so
// the native side's tests can read back what arrived. Callbacks go through sendMessage, bound by the
// native side after construction.
public class CommonPlugin {
    private static final List<String> calls = new ArrayList<>();
    static boolean canShare = true;

    static native void sendMessage(String target, String method, String argument);

    private static void record(String call) {
        synchronized (calls) {
            calls.add(call);
        }
    }

    // Every recorded call since the last read, one per line.
    public static String takeCalls() {
        synchronized (calls) {
            String text = String.join("\n", calls);
            calls.clear();
            return text;
        }
    }

    // Sends a callback from a new thread, as the real plug-in does from its ad and game service threads.
    public void emit(String target, String method, String argument) throws InterruptedException {
        Thread sender = new Thread(() -> sendMessage(target, method, argument));
        sender.start();
        sender.join();
    }

    public void showOptionalAd(int playCount) { record("showOptionalAd(" + playCount + ")"); }
    public void showOptionalAdRank() { record("showOptionalAdRank()"); }
    public void updateAd(int sceneNo) { record("updateAd(" + sceneNo + ")"); }
    public void showWallAd() { record("showWallAd()"); }

    public void _ShowMovieAd() {
        record("_ShowMovieAd()");
        // On the calling thread: the native side must not run the callback inside this call.
        sendMessage("NativeManager", "FinishedPlayingMovieAd", "true");
    }

    public void _ShowGameRect(boolean show) { record("_ShowGameRect(" + show + ")"); }

    public static boolean _IsCanShowVideo() {
        record("_IsCanShowVideo()");
        return true;
    }

    public void showLeaderBoard(int board) { record("showLeaderBoard(" + board + ")"); }
    public void reportScore(int rankingNo, int score) { record("reportScore(" + rankingNo + "," + score + ")"); }
    public void getUserRanking() { record("getUserRanking()"); }
    public void getUserRanking30s() { record("getUserRanking30s()"); }
    public void getUserRanking60s() { record("getUserRanking60s()"); }

    public void launchTwitterWithImage(String text, String imagePath) {
        record("launchTwitterWithImage(" + text + "," + imagePath + ")");
    }

    public void launchTwitterWithMessage(String text) { record("launchTwitterWithMessage(" + text + ")"); }

    public static boolean _IsCanShareTwitter() {
        record("_IsCanShareTwitter()");
        return canShare;
    }

    public static boolean _RequestPermission() {
        record("_RequestPermission()");
        canShare = true;
        return true;
    }

    public void reportToFlurry(String event) { record("reportToFlurry(" + event + ")"); }
    public void showReviewPopup() { record("showReviewPopup()"); }
    public void showCommonWebJPN() { record("showCommonWebJPN()"); }
    public void showCommonWebUSA() { record("showCommonWebUSA()"); }
}
